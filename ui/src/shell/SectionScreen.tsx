// The current section's screen, fetched the first time the section is shown;
// until it arrives the section's empty frame stands in.
import { ScreenFrame } from '../kit/ScreenFrame';
import { useLazy } from '../kit/lazy';
import type { SectionEntry } from './sections';

export function SectionScreen({ entry, onRunSetup }: { entry: SectionEntry; onRunSetup?: () => void }) {
  const { value: Screen, error } = useLazy(entry.loadScreen);
  // Code that could not be fetched fails like a screen that broke: the boundary around it says so.
  if (error) throw error;
  if (!Screen) return <ScreenFrame section={entry.id} label={entry.label} />;
  return <Screen label={entry.label} onRunSetup={onRunSetup} />;
}
