// One investigation, read now, every 20 s and after every change. A reload
// resolves once its answer is shown, so the order saver can compare after it;
// a failed reload keeps the last loaded investigation.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import type { Case, ConsoleApi } from '../core/api';
import { REFRESH_MS } from './pageRules';

export interface CaseLoader {
  data: Case | undefined;
  error: unknown;
  reload: () => Promise<Case | undefined>;
}

export function useCaseLoader(api: ConsoleApi, id: string): CaseLoader {
  const [state, setState] = useState<{ data: Case | undefined; error: unknown }>({ data: undefined, error: null });
  const latest = useRef(0);
  const alive = useRef(true);

  const reload = useCallback(async () => {
    const n = ++latest.current;
    try {
      const data = await api.case(id);
      if (alive.current && n === latest.current) setState({ data, error: null });
      return data;
    } catch (error) {
      if (alive.current && n === latest.current) setState((s) => ({ data: s.data, error }));
      return undefined;
    }
  }, [api, id]);

  useEffect(() => {
    alive.current = true;
    void reload();
    const timer = setInterval(() => void reload(), REFRESH_MS);
    return () => {
      alive.current = false;
      clearInterval(timer);
    };
  }, [reload]);

  return { ...state, reload };
}
