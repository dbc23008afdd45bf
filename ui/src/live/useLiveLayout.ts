// The Live screen's layout: read once from this browser, first filled with
// the first cameras, and written back at every change.
import { useCallback, useEffect, useState } from 'preact/hooks';
import { useConsoleCameras } from '../core/state';
import { readLayout, writeLayout } from '../common/live/layoutStore';

/** A first visit shows this many cameras: enough to see the site, few enough to start quickly. */
export const FIRST_LAYOUT_SIZE = 4;

export function useLiveLayout() {
  const { cameras, camerasLoaded } = useConsoleCameras();
  const [stored, setStored] = useState<string[] | null>(readLayout);
  useEffect(() => {
    if (stored !== null || !camerasLoaded) return;
    const first = cameras.slice(0, FIRST_LAYOUT_SIZE).map((c) => c.id);
    writeLayout(first);
    setStored(first);
  }, [stored, camerasLoaded, cameras]);
  const setLayout = useCallback((ids: string[]) => {
    writeLayout(ids);
    setStored(ids);
  }, []);
  // Cameras that were removed are not shown; the stored list keeps them until the next change.
  const layout = (stored ?? []).filter((id) => !camerasLoaded || cameras.some((c) => c.id === id));
  return { layout, setLayout };
}
