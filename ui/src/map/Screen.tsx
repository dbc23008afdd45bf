// The map section's screen: its frame until the screen's own parts land.
import { ScreenFrame } from '../kit/ScreenFrame';
import type { SectionScreenProps } from '../shell/sections';

export function MapScreen({ label }: SectionScreenProps) {
  return <ScreenFrame section="map" label={label} />;
}
