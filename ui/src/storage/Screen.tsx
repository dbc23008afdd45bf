// The storage section's screen: its frame until the screen's own parts land.
import { ScreenFrame } from '../kit/ScreenFrame';
import type { SectionScreenProps } from '../shell/sections';

export function StorageScreen({ label }: SectionScreenProps) {
  return <ScreenFrame section="storage" label={label} />;
}
