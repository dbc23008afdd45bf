// The users section's screen: its frame until the screen's own parts land.
import { ScreenFrame } from '../kit/ScreenFrame';
import type { SectionScreenProps } from '../shell/sections';

export function UsersScreen({ label }: SectionScreenProps) {
  return <ScreenFrame section="users" label={label} />;
}
