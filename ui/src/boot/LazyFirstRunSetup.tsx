// The first-run set-up, fetched only for a recorder that needs it, so the
// sign-in screen's download carries no QR encoder.
import { useLazy } from '../kit/lazy';
import type { FirstRunSetupProps } from '../setup/FirstRunSetup';
import { LoadFailedScreen } from './FatalScreen';

const loadSetup = () => import('../setup/FirstRunSetup').then((m) => m.FirstRunSetup);

export function LazyFirstRunSetup(props: FirstRunSetupProps) {
  const { value: FirstRunSetup, error } = useLazy(loadSetup);
  if (error) return <LoadFailedScreen />;
  return FirstRunSetup ? <FirstRunSetup {...props} /> : null;
}
