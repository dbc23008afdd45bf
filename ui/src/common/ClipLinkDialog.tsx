// Creating a public link to a clip, showing it once, and turning it off.
import { useEffect, useRef, useState } from 'preact/hooks';
import { Button, ErrorNotice, Field, Modal, Notice, Segmented, dateTimeLabel } from '../kit';
import { useConsoleAccess, useConsoleNavigation } from '../core/state';
import { requestLinksTab } from '../core/storage/linksTab';
import { countText } from '../kit/textLimit';
import { clipName } from './storage/clips';
import { useDialogAction } from '../kit/useDialogAction';
import { PrivacyClipNote } from './PrivacyClipNote';
import './common.css';

const EXPIRIES = [
  { value: '1d', label: '1 day' },
  { value: '7d', label: '7 days' },
  { value: '30d', label: '30 days' },
  { value: 'never', label: 'No end date' },
] as const;
type Expiry = (typeof EXPIRIES)[number]['value'];

export const NOTE_LIMIT = 200;
// Long enough to notice, short enough not to linger.
const COPIED_MS = 2000;

interface Created {
  url: string;
  address: string;
  address_source?: string;
  share: { id: string; expires_at?: string | null };
}

/** The host name of an address in lower case, without IPv6 brackets; empty when it does not parse. */
export function hostOf(address: string): string {
  try {
    return new URL(address).hostname.toLowerCase().replace(/^\[|\]$/g, '');
  } catch {
    return '';
  }
}

export function isLoopbackHost(host: string): boolean {
  return host === 'localhost' || host.endsWith('.localhost') || host === '::1' || /^127\.\d+\.\d+\.\d+$/.test(host);
}

export function isPrivateHost(host: string): boolean {
  if (/\.(local|lan|home\.arpa)$/.test(host)) return true;
  if (/^(10\.|192\.168\.|169\.254\.)/.test(host) || /^172\.(1[6-9]|2\d|3[01])\./.test(host)) return true;
  return /^f[cd][0-9a-f]{2}:/.test(host) || /^fe[89ab][0-9a-f]:/.test(host);
}

const SETTING = '"Address of this recorder"';

export interface ClipLinkDialogProps {
  clip: { id: string; label?: string | null; camera_id?: string | null };
  onClose: () => void;
  onChanged?: () => void;
  onSeeAll?: () => void;
}

export function ClipLinkDialog({ clip, onClose, onChanged, onSeeAll }: ClipLinkDialogProps) {
  const { api } = useConsoleAccess();
  const { go } = useConsoleNavigation();
  const [expiry, setExpiry] = useState<Expiry>('7d');
  const [note, setNote] = useState('');
  const action = useDialogAction();
  const busy = action.busy;
  const [created, setCreated] = useState<Created | null>(null);
  const [off, setOff] = useState(false);
  const [copied, setCopied] = useState(false);
  const tooLong = countText(note) > NOTE_LIMIT;
  const description = clipName(clip);
  // A request that ends after the dialog closed changes nothing, here or for the caller.
  const open = useRef(true);
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(
    () => () => {
      open.current = false;
      clearTimeout(copiedTimer.current);
    },
    [],
  );

  const linkField = useRef<HTMLInputElement>(null);
  const copy = async (url: string) => {
    try {
      await navigator.clipboard.writeText(url);
    } catch {
      // Without the clipboard the link is selected, for the keyboard to copy.
      linkField.current?.focus();
      return;
    }
    if (!open.current) return;
    setCopied(true);
    clearTimeout(copiedTimer.current);
    copiedTimer.current = setTimeout(() => setCopied(false), COPIED_MS);
  };

  const run = (request: () => Promise<void>) =>
    action.run(request, () => {
      if (open.current) onChanged?.();
    });
  const create = () =>
    run(async () => {
      const trimmed = note.trim();
      const answer = (await api.createClipShare(clip.id, { expires_in: expiry, ...(trimmed ? { note: trimmed } : {}) })) as Created;
      if (open.current) setCreated(answer);
    });
  const turnOff = () =>
    run(async () => {
      await api.revokeClipShare(created!.share.id);
      if (open.current) setOff(true);
    });

  if (!created) {
    return (
      <Modal
        title="Create a link"
        description={description}
        onClose={onClose}
        onSubmit={() => !busy && !tooLong && void create()}
        footer={
          <>
            <Button onClick={onClose}>Cancel</Button>
            <Button type="submit" variant="primary" busy={busy} disabled={tooLong}>
              Create link
            </Button>
          </>
        }
      >
        <p>Anyone who has this link can watch and download this clip without signing in.</p>
        <Field label="Link works for">
          {() => <Segmented label="Link works for" value={expiry} options={[...EXPIRIES]} onChange={setExpiry} />}
        </Field>
        {expiry === 'never' && (
          <Notice tone="warn">
            This link works until you turn it off, and the clip stays on the recorder for as long as it does. Choose an end date unless you
            really need this.
          </Notice>
        )}
        <Field
          label="Note (not shown to whoever opens the link)"
          hint={note === '' ? 'Optional, for example who it is for.' : `${countText(note)} of 200`}
          error={tooLong ? 'At most 200 characters.' : null}
        >
          {(id) => <input id={id} value={note} onInput={(e) => setNote(e.currentTarget.value)} />}
        </Field>
        <PrivacyClipNote cameraId={clip.camera_id} />
        {action.failed && <ErrorNotice error={action.error} />}
      </Modal>
    );
  }

  // The caller's own list shows the links when it has one; else the storage section does, on its links tab.
  const seeAll = () => {
    onClose();
    if (onSeeAll) return onSeeAll();
    requestLinksTab();
    go('storage');
  };

  const host = hostOf(created.address);
  const warning = off
    ? null
    : created.address_source === 'fallback'
      ? 'fallback'
      : isLoopbackHost(host)
        ? 'loopback'
        : isPrivateHost(host)
          ? 'private'
          : null;
  return (
    <Modal title="Link created" description={description} onClose={onClose} footer={<Button onClick={onClose}>Done</Button>}>
      {off ? (
        <Notice tone="ok">This link is turned off. Nobody can open the clip with it.</Notice>
      ) : (
        <>
          <Field label="Link to the clip">
            {(id) => (
              <div class="link-row">
                <input id={id} ref={linkField} readOnly value={created.url} onFocus={(e) => e.currentTarget.select()} />
                <Button onClick={() => void copy(created.url)}>{copied ? 'Copied' : 'Copy'}</Button>
              </div>
            )}
          </Field>
          <p>Copy the link now. It is not shown again. If you lose it, turn this link off and create another.</p>
        </>
      )}
      <p>
        {`The link opens at ${created.address}. It works only where that address can be reached: on the same network as the recorder, or from outside if you have made that address reachable from the internet. It does not go through Torvena Cloud.`}
      </p>
      {warning === 'fallback' && (
        <Notice tone="warn">
          {`The recorder does not know an address other people can use. Set ${SETTING} in Settings, General, then create the link again.`}{' '}
          <Button small variant="danger" busy={busy} onClick={() => void turnOff()}>
            Turn this link off
          </Button>
        </Notice>
      )}
      {warning === 'loopback' && (
        <Notice tone="warn">{`This address works only on the computer the recorder runs on. Set ${SETTING} in Settings, General, then create the link again.`}</Notice>
      )}
      {warning === 'private' && <Notice>This is an address on your own network, so the link works only for people connected to it.</Notice>}
      {!off && created.address.startsWith('https:') && (
        <p>Unless you installed your own certificate, the person opening the link will see a browser warning first and has to choose to continue.</p>
      )}
      <p>
        {created.share.expires_at ? `Ends ${dateTimeLabel(created.share.expires_at)}` : 'No end date'}{' '}
        <button
          type="button"
          class="link"
          onClick={seeAll}
        >
          See all links
        </button>
      </p>
      {action.failed && <ErrorNotice error={action.error} />}
    </Modal>
  );
}
