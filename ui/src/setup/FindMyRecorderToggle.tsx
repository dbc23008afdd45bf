// "Find my recorder": whether the unset recorder announces itself to the
// maker's find page. Nothing is shown until the recorder says how it is set.
import { useEffect, useState } from 'preact/hooks';
import type { RecorderBackend } from '../core/backend';
import { errorMessage } from '../core/errors';
import { setupApi } from '../core/api';
import { FIND_PAGE_NAME, FIND_PAGE_URL } from '../core/settings';
import { Notice, Switch } from '../kit';

export function FindMyRecorderToggle({ backend }: { backend: RecorderBackend }) {
  const [enabled, setEnabled] = useState<boolean | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<unknown>(null);

  useEffect(() => {
    let current = true;
    setupApi.announce(backend).then(
      (value) => current && setEnabled(value),
      () => {},
    );
    return () => {
      current = false;
    };
  }, [backend]);

  if (enabled === null) return null;

  const change = async (next: boolean) => {
    setBusy(true);
    setError(null);
    try {
      setEnabled(await setupApi.setAnnounce(backend, next));
    } catch (failure) {
      setError(failure);
    } finally {
      setBusy(false);
    }
  };

  const label = `Let ${FIND_PAGE_NAME} show this recorder`;
  return (
    <details class="find-recorder">
      <summary>Find my recorder is {enabled ? 'on' : 'off'}</summary>
      <p>
        Until it is set up, this recorder tells Torvena its name, its software version and its addresses on your local network every
        5 minutes. Torvena keeps them for 15 minutes and shows them only on{' '}
        <a href={FIND_PAGE_URL} target="_blank" rel="noopener noreferrer">
          {FIND_PAGE_NAME}
        </a>
        , to anyone whose internet traffic leaves from the same public address as the recorder's. On some providers, in apartment
        buildings, hotels or behind a VPN, that can include people outside your home. The public address itself is not kept.
      </p>
      <p>
        Knowing the address does not let anyone in: set-up still needs this screen. Announcing stops as soon as set-up is done.
      </p>
      <div class="find-recorder-row">
        <span>{label}</span>
        <Switch checked={enabled} onChange={(next) => void change(next)} name={label} disabled={busy} />
      </div>
      {error != null && <Notice tone="danger">{errorMessage(error)}</Notice>}
    </details>
  );
}
