// The live section's screen: its frame until the screen's own parts land.
import { ScreenFrame } from '../kit/ScreenFrame';
import type { SectionScreenProps } from '../shell/sections';

export function LiveScreen({ label }: SectionScreenProps) {
  return <ScreenFrame section="live" label={label} />;
}
