// Remote access: linking the recorder to a Torvena account with a pairing
// code, the link's state, and notifications to phones and browsers.
import { useState } from 'preact/hooks';
import { Badge, Button, Card, ConfirmDialog, ErrorNotice, KeyValueList, Notice, Spinner, useToast } from '../kit';
import { checkedAddress } from '../core/address';
import type { RemoteAccessStatus } from '../core/api';
import { errorMessage, errorStatus } from '../core/errors';
import { useLoader, useNow } from '../core/loaders';
import { useConsoleAccess } from '../core/state';
import { dateTimeLabel } from '../core/time';
import { QrCode } from '../kit/QrCode';
import { RemoteSessionsPanel } from './RemoteSessionsPanel';
import { accountText, asSentence, claimLink, countdownText, livePairing, stateBadge } from './remote';
import { SettingSwitch } from './SettingSwitch';

export const REMOTE_FAST_POLL_MS = 2000;
export const REMOTE_POLL_MS = 10_000;

const DESCRIPTION =
  'Open this recorder from anywhere with the Torvena app. The recorder connects out to Torvena; nothing is opened on ' +
  'your router, and video goes directly between the recorder and whoever is watching whenever the networks allow it.';

export function RemoteAccessSettings() {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const [fast, setFast] = useState(false);
  const load = useLoader(
    async () => {
      const status = await api.remoteAccess();
      setFast(status.state === 'pairing' || status.state === 'connecting');
      return status;
    },
    [api],
    fast ? REMOTE_FAST_POLL_MS : REMOTE_POLL_MS,
    'last-arrival',
  );
  const now = useNow(1000);
  const [busy, setBusy] = useState<string | null>(null);
  const [confirmingOff, setConfirmingOff] = useState(false);

  const act = async (name: string, action: () => Promise<unknown>, done?: string) => {
    setBusy(name);
    try {
      await action();
      if (done) toast(done);
    } catch (error) {
      toast(
        errorStatus(error) === 502
          ? 'The recorder could not reach Torvena. Check that it has internet access, then try again.'
          : errorMessage(error),
        'error',
      );
    } finally {
      setBusy(null);
      load.reload();
    }
  };

  const status = load.data;
  if (!status) {
    return (
      <Card title="Remote access" description={DESCRIPTION}>
        {load.error == null ? (
          <Spinner />
        ) : [404, 503].includes(errorStatus(load.error)) ? (
          <p>This recorder’s software does not offer remote access yet.</p>
        ) : (
          <ErrorNotice error={load.error} onRetry={load.reload} />
        )}
      </Card>
    );
  }

  const turnOff = () => act('off', () => api.setRemoteAccess(false), 'Remote access turned off');

  return (
    <>
      <Card title="Remote access" description={DESCRIPTION}>
        {status.state === 'off' ? (
          <>
            {status.last_error && <Notice tone="warn">{asSentence(status.last_error)}</Notice>}
            <p>Remote access is off. This recorder can be opened on your own network only.</p>
            <Button variant="primary" busy={busy === 'on'} onClick={() => act('on', () => api.setRemoteAccess(true))}>
              Turn on remote access
            </Button>
          </>
        ) : status.state === 'pairing' ? (
          <Pairing status={status} now={now} busy={busy} act={act} onTurnOff={turnOff} />
        ) : (
          <Linked status={status} busy={busy} act={act} onTurnOff={() => setConfirmingOff(true)} />
        )}
      </Card>
      {status.site_id && <RemoteSessionsPanel />}
      {confirmingOff && (
        <ConfirmDialog
          danger
          title="Turn off remote access?"
          confirm="Turn off"
          onClose={() => setConfirmingOff(false)}
          onConfirm={turnOff}
        >
          This removes the recorder from {status.account?.email ? `the Torvena account ${status.account.email}` : 'its Torvena account'}{' '}
          and disconnects everyone viewing it remotely. It keeps recording, and can still be opened on your own network. To use
          remote access again you add it to an account with a new code.
        </ConfirmDialog>
      )}
    </>
  );
}

type Act = (name: string, action: () => Promise<unknown>, done?: string) => Promise<void>;

function Pairing({ status, now, busy, act, onTurnOff }: { status: RemoteAccessStatus; now: number; busy: string | null; act: Act; onTurnOff: () => void }) {
  const { api } = useConsoleAccess();
  const pairing = livePairing(status, now);
  if (!pairing) {
    return (
      <>
        <Notice tone="warn">
          {asSentence(status.last_error) || 'The pairing code is no longer valid.'} Get a new code to add this recorder to your
          Torvena account.
        </Notice>
        <div class="settings-inline">
          <Button variant="primary" busy={busy === 'code'} onClick={() => act('code', api.newPairingCode)}>
            Get a new code
          </Button>
          <Button busy={busy === 'off'} onClick={onTurnOff}>
            Turn off
          </Button>
        </div>
      </>
    );
  }
  const claim = claimLink(pairing.claimUrl);
  return (
    <div class="remote-pairing">
      {claim.href && <QrCode text={claim.href} class="remote-qr" />}
      <div>
        <p>
          Scan the code with your phone, or open{' '}
          {claim.href ? (
            <a class="link" href={checkedAddress(claim.href, null)} target="_blank" rel="noopener noreferrer">
              {claim.host}
            </a>
          ) : (
            claim.host
          )}{' '}
          and choose <strong>Add a recorder</strong>. Sign in or create your Torvena account, then enter:
        </p>
        <p class="remote-code" aria-label="Pairing code">
          {pairing.code}
        </p>
        <p>Waiting for the code to be used. It is good for {countdownText(pairing.expires - now)} more.</p>
        <div class="settings-inline">
          <Button busy={busy === 'code'} onClick={() => act('code', api.newPairingCode)}>
            New code
          </Button>
          <Button busy={busy === 'off'} onClick={onTurnOff}>
            Cancel
          </Button>
        </div>
      </div>
    </div>
  );
}

function Linked({ status, busy, act, onTurnOff }: { status: RemoteAccessStatus; busy: string | null; act: Act; onTurnOff: () => void }) {
  const { api } = useConsoleAccess();
  const badge = stateBadge(status.state);
  return (
    <>
      {status.state === 'update_required' && (
        <Notice tone="danger">
          Torvena no longer accepts this recorder’s software version
          {status.min_version ? ` (it needs ${status.min_version} or newer)` : ''}. Update the recorder to use remote access
          again.
        </Notice>
      )}
      {status.state === 'connecting' && status.last_error && (
        <Notice tone="warn">The recorder is not connected to Torvena and keeps trying. Last problem: {status.last_error}.</Notice>
      )}
      <KeyValueList
        rows={[
          { label: 'Status', value: <Badge tone={badge.tone}>{badge.label}</Badge> },
          { label: 'Torvena account', value: accountText(status.account) },
          { label: 'Added', value: dateTimeLabel(status.paired_at) },
          { label: 'Viewers allowed at once', value: status.max_sessions },
        ]}
      />
      {status.notifications !== undefined && (
        <SettingSwitch
          title="Notifications on phones and browsers"
          checked={status.notifications}
          disabled={busy === 'notifications'}
          onChange={(on) =>
            act(
              'notifications',
              () => api.setRemoteNotifications(on),
              on ? 'Notifications will go to phones and browsers' : 'Notifications to phones and browsers turned off',
            )
          }
        >
          What this recorder notifies about also goes, through Torvena, to everyone who can open it remotely and has
          turned notifications on in the Torvena app. Only the words are sent, never pictures or video.
        </SettingSwitch>
      )}
      <Button variant="danger" busy={busy === 'off'} onClick={onTurnOff}>
        Turn off remote access
      </Button>
    </>
  );
}
