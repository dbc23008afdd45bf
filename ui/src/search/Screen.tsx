// The search section's screen: its frame until the screen's own parts land.
import { ScreenFrame } from '../kit/ScreenFrame';
import type { SectionScreenProps } from '../shell/sections';

export function SearchScreen({ label }: SectionScreenProps) {
  return <ScreenFrame section="search" label={label} />;
}
