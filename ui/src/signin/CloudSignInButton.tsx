// The block of the sign-in form that starts a sign-in through the cloud
// account; it shows nothing when the recorder offers none.
import { useEffect, useState } from 'preact/hooks';
import { checkedAddress } from '../core/address';
import type { RecorderBackend } from '../core/backend';
import { errorSentence } from '../core/errors';
import { setupApi } from '../core/api/auth';
import { Button } from '../kit/Button';
import { Notice } from '../kit/Notice';
import { BrandMark } from '../kit/BrandMark';
import { INVALID_CLOUD_ADDRESS, beginCloudSignIn, cloudProvider, type CloudProvider } from './cloud';

export function CloudSignInButton({ backend }: { backend: RecorderBackend }) {
  const [provider, setProvider] = useState<CloudProvider | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    let current = true;
    setupApi.providers(backend).then(
      (answer) => current && setProvider(cloudProvider(answer)),
      () => current && setProvider(null),
    );
    return () => {
      current = false;
    };
  }, [backend]);

  if (!provider) return null;

  const start = async () => {
    setBusy(true);
    setError(null);
    try {
      const address = checkedAddress(await beginCloudSignIn(provider), null);
      if (!address) throw new Error(INVALID_CLOUD_ADDRESS);
      location.assign(address);
    } catch (failure) {
      setError(errorSentence(failure));
      setBusy(false);
    }
  };

  return (
    <div class="cloud-signin">
      {error && <Notice tone="danger">{error}</Notice>}
      <Button block busy={busy} disabled={!provider.available} onClick={start}>
        <BrandMark size={16} /> Sign in with Torvena
      </Button>
      {!provider.available && (
        <p class="signin-hint">This recorder cannot reach Torvena right now. Sign in with your password or your offline password.</p>
      )}
      <div class="signin-divider">
        <span>or</span>
      </div>
    </div>
  );
}
