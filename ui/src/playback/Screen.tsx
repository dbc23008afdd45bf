// The playback section's screen: its frame until the screen's own parts land.
import { ScreenFrame } from '../kit/ScreenFrame';
import type { SectionScreenProps } from '../shell/sections';

export function PlaybackScreen({ label }: SectionScreenProps) {
  return <ScreenFrame section="playback" label={label} />;
}
