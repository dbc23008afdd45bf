// The maintenance requests (sign-in devices, updates) for the settings' sections.
import { useMemo } from 'preact/hooks';
import { createMaintenanceApi } from '../core/api';
import { useConsoleAccess } from '../core/state';

export function useMaintenance() {
  const { backend } = useConsoleAccess();
  return useMemo(() => createMaintenanceApi(backend), [backend]);
}
