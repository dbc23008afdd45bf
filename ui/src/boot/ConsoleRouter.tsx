// Below the gate, once signed in: the pop-up monitor wall, the set-up wizard
// of a recorder that still needs it, or the console shell.
import type { ComponentChildren } from 'preact';
import { useCallback, useEffect, useState } from 'preact/hooks';
import type { SetupStatus } from '../core/api';

export interface ConsoleRouterProps {
  /** The signed-in API; the set-up question is asked again when it changes. */
  api: { setupStatus: () => Promise<SetupStatus | null> };
  /** Reloads the console state's camera list. */
  refreshCameras: () => Promise<unknown>;
  /** The recorder was set up in this page just now. */
  fresh: boolean;
  onSignOut: () => void;
  wall: () => ComponentChildren;
  onboarding: (props: { onDone: () => void }) => ComponentChildren;
  shell: (props: { onSignOut: () => void; onRunSetup: () => void }) => ComponentChildren;
}

export function ConsoleRouter({ api, refreshCameras, fresh, onSignOut, wall, onboarding, shell }: ConsoleRouterProps) {
  const [isWall] = useState(() => location.hash.startsWith('#/wall'));
  const [setup, setSetup] = useState<boolean | null>(null);

  useEffect(() => {
    if (isWall) return;
    let current = true;
    api.setupStatus().then(
      (status) => current && setSetup(fresh || status?.setup_required === true),
      () => current && setSetup(fresh),
    );
    return () => {
      current = false;
    };
  }, [api, fresh, isWall]);

  const onRunSetup = useCallback(() => setSetup(true), []);

  if (isWall) return <>{wall()}</>;
  if (setup === null) return null;
  if (setup) {
    const onDone = () => {
      refreshCameras().catch(() => {});
      setSetup(false);
    };
    return <>{onboarding({ onDone })}</>;
  }
  return <>{shell({ onSignOut, onRunSetup })}</>;
}
