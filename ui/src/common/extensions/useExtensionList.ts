// The recorder's extensions as a screen shows them: polled, with the answer
// of a change made on a card standing in for that extension until the
// reload that the change starts returns, so the switch and status follow at
// once and are then replaced by the recorder's fresh list.
import { useEffect, useState } from 'preact/hooks';
import type { Extension } from '../../core/api/extensions';
import { useLoader } from '../../core/loaders';
import { own } from '../../core/own';
import { useConsoleAccess } from '../../core/state';

export function useExtensionList(pollMs: number) {
  const { api } = useConsoleAccess();
  const loader = useLoader(() => api.extensions(), [api], pollMs);
  const [kept, setKept] = useState<Record<string, Extension>>({});

  // Only the newest run's answer lands, so an answer after a change is the change's reload.
  useEffect(() => setKept({}), [loader.data]);

  const list = loader.data?.map((ext) => own(kept, ext.id) ?? ext);
  return {
    list,
    error: loader.error,
    reload: loader.reload,
    change: (ext: Extension) => {
      setKept((k) => ({ ...k, [ext.id]: ext }));
      loader.reload();
    },
    stale: (id: string) => {
      setKept(({ [id]: _dropped, ...rest }) => rest);
      loader.reload();
    },
  };
}
