// The current section's screen. Its code is fetched the first time the
// section is shown and kept for the page's life, so coming back is immediate
// and the sign-in screen never carries any section's code.
import type { ComponentType } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { ScreenFrame } from '../kit/ScreenFrame';
import type { LazyScreen, SectionEntry, SectionScreenProps } from './sections';

type Screen = ComponentType<SectionScreenProps>;

const loaded = new WeakMap<LazyScreen, Screen>();

export function SectionScreen({ entry, onRunSetup }: { entry: SectionEntry; onRunSetup?: () => void }) {
  const { loadScreen, id, label } = entry;
  const [screen, setScreen] = useState<{ Screen: Screen } | null>(() => {
    const known = loaded.get(loadScreen);
    return known ? { Screen: known } : null;
  });
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);

  useEffect(() => {
    if (screen) return;
    let current = true;
    loadScreen().then(
      (Screen) => {
        loaded.set(loadScreen, Screen);
        if (current) setScreen({ Screen });
      },
      (error: unknown) => current && setFailure({ error }),
    );
    return () => {
      current = false;
    };
  }, [loadScreen]);

  // A screen whose code could not be fetched fails like one that broke: the boundary around it says so.
  if (failure) throw failure.error;
  if (!screen) return <ScreenFrame section={id} label={label} />;
  return <screen.Screen label={label} onRunSetup={onRunSetup} />;
}
