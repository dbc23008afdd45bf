// Frames for the screens that open after the gate until they exist: the
// monitor wall.
import { SignInFrame } from '../signin/SignInFrame';

export function WallPlaceholder() {
  return <SignInFrame heading="Monitor wall">{null}</SignInFrame>;
}
