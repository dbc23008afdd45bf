// One investigation, read now, every 20 s and after every change. A reload
// resolves once its answer is shown, so the order saver can compare after it;
// a failed reload keeps the last loaded investigation.
import { useCallback, useEffect, useState } from 'preact/hooks';
import { useLatestToken } from '../core/latest';
import type { Case, ConsoleApi } from '../core/api';
import { REFRESH_MS } from './pageRules';

export interface CaseLoader {
  data: Case | undefined;
  error: unknown;
  reload: () => Promise<Case | undefined>;
}

export function useCaseLoader(api: ConsoleApi, id: string): CaseLoader {
  const [state, setState] = useState<{ data: Case | undefined; error: unknown }>({ data: undefined, error: null });
  const loads = useLatestToken();

  const reload = useCallback(async () => {
    const current = loads.take();
    try {
      const data = await api.case(id);
      if (current()) setState({ data, error: null });
      return data;
    } catch (error) {
      if (current()) setState((s) => ({ data: s.data, error }));
      return undefined;
    }
  }, [api, id]);

  useEffect(() => {
    void reload();
    const timer = setInterval(() => void reload(), REFRESH_MS);
    return () => clearInterval(timer);
  }, [reload]);

  return { ...state, reload };
}
