// What the gate shows once signed in: the console state, and under it the
// router that picks the monitor wall, the recorder's onboarding or the shell.
import { ConsoleProvider, useConsoleAccess, useConsoleCameras } from '../core/state';
import { ConsoleShell } from '../shell';
import { ChangePasswordDialog } from '../signin/ChangePasswordDialog';
import { LazyMonitorWall } from '../live/LazyMonitorWall';
import { ConsoleRouter } from './ConsoleRouter';
import { Onboarding } from '../onboarding';
import type { SignedInProps } from './SessionGate';

function RoutedConsole({ onSignOut, fresh }: Pick<SignedInProps, 'onSignOut' | 'fresh'>) {
  const { api } = useConsoleAccess();
  const { refreshCameras } = useConsoleCameras();
  return (
    <ConsoleRouter
      api={api}
      refreshCameras={async () => refreshCameras()}
      fresh={fresh}
      onSignOut={onSignOut}
      wall={() => <LazyMonitorWall />}
      onboarding={({ onDone }) => <Onboarding onDone={onDone} />}
      shell={(props) => <ConsoleShell {...props} changePasswordDialog={ChangePasswordDialog} />}
    />
  );
}

export function SignedInConsole({ backend, session, onSignOut, fresh }: SignedInProps) {
  return (
    <ConsoleProvider backend={backend} session={session}>
      <RoutedConsole onSignOut={onSignOut} fresh={fresh} />
    </ConsoleProvider>
  );
}
