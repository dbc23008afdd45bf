// A timeline's still fetcher for as long as the timeline is shown: made
// again when the API changes, disposed with the timeline.
import { useEffect, useRef, useState } from 'preact/hooks';
import { browserPreviewEnv, TimelinePreview, type PreviewMode, type ShownStill, type StillTarget } from './TimelinePreview';

/** The recorder's stills, as the API's `snapshot` method answers them. */
export interface StillSource {
  snapshot: (
    cameraId: string,
    atMs: number,
    width: number,
    options: { frame: string; mask: number; signal: AbortSignal },
  ) => Promise<Blob>;
}

// Stills are asked this wide: enough for the preview on any screen.
export const STILL_WIDTH = 320;

export function usePreview(stills: StillSource, target: StillTarget | null, mode: PreviewMode): ShownStill | null {
  const [, redraw] = useState(0);
  const preview = useRef<TimelinePreview | null>(null);
  useEffect(() => {
    const made = new TimelinePreview(
      browserPreviewEnv(
        (t, signal) => stills.snapshot(t.cameraId, t.atMs, STILL_WIDTH, { frame: 'key', mask: t.mask, signal }),
        () => redraw((n) => n + 1),
      ),
    );
    preview.current = made;
    redraw((n) => n + 1);
    return () => {
      made.dispose();
      if (preview.current === made) preview.current = null;
    };
  }, [stills]);
  const shown = preview.current?.shown(target, mode) ?? null;
  useEffect(() => {
    const current = preview.current;
    if (!current) return;
    current.want(target, mode);
    // Wanting a still already held can change what is shown without a request.
    if (current.shown(target, mode)?.url !== shown?.url) redraw((n) => n + 1);
  });
  return shown;
}
