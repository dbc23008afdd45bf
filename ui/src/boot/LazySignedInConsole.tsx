// The signed-in console (its state, shell and API), fetched only once someone
// has signed in, so the sign-in screen's download carries none of it.
import { useLazy } from '../kit/lazy';
import { LoadFailedScreen } from './FatalScreen';
import type { SignedInProps } from './SessionGate';

const loadConsole = () => import('./SignedInConsole').then((m) => m.SignedInConsole);

export function LazySignedInConsole(props: SignedInProps) {
  const { value: SignedInConsole, error } = useLazy(loadConsole);
  if (error) return <LoadFailedScreen />;
  return SignedInConsole ? <SignedInConsole {...props} /> : null;
}
