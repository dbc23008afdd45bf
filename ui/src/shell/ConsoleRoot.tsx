// What the sign-in gate shows once signed in: the console state around the shell.
import type { RecorderBackend } from '../core/backend';
import { ConsoleProvider } from '../core/state';
import type { ConsoleSession } from '../core/wasm';
import { ConsoleShell, type ChangePasswordDialog } from './ConsoleShell';

export interface ConsoleRootProps {
  backend: RecorderBackend;
  session: ConsoleSession;
  onSignOut: () => void;
  onRunSetup?: () => void;
  changePasswordDialog?: ChangePasswordDialog;
}

export function ConsoleRoot({ backend, session, onSignOut, onRunSetup, changePasswordDialog }: ConsoleRootProps) {
  return (
    <ConsoleProvider backend={backend} session={session}>
      <ConsoleShell onSignOut={onSignOut} onRunSetup={onRunSetup} changePasswordDialog={changePasswordDialog} />
    </ConsoleProvider>
  );
}
