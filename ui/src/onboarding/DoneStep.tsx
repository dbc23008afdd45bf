// Step 3: what is connected, and for account-linked recorders the offline password.
import { KeyRound } from 'lucide-preact';
import { Button } from '../kit';
import { connectedText } from '../core/cameraDevices';

export const SETTINGS_SECTION_KEY = 'torvena.settings.section';

export interface DoneStepProps {
  cameraCount: number;
  addedCount: number;
  suggestOffline: boolean;
  onDone: () => void;
}

export function DoneStep({ cameraCount, addedCount, suggestOffline, onDone }: DoneStepProps) {
  const toSignInSettings = () => {
    try {
      sessionStorage.setItem(SETTINGS_SECTION_KEY, 'signin');
    } catch {
      // Without session storage the settings simply open on their first section.
    }
    location.hash = '#/settings/signin';
    onDone();
  };
  return (
    <>
      <h2 class="onboarding-heading">You're set up</h2>
      <p class="onboarding-text">{connectedText(cameraCount, addedCount)}</p>
      {suggestOffline && (
        <div class="offline-suggestion">
          <KeyRound size={18} aria-hidden="true" />
          <div>
            <strong>Sign in when the internet is down</strong>
            <p class="onboarding-text">
              You sign in with your Torvena account. An offline password lets you in on this network when Torvena cannot be reached.
              Optional.
            </p>
            <Button small onClick={toSignInSettings}>
              Set an offline password
            </Button>
          </div>
        </div>
      )}
    </>
  );
}
