// The "Diagnostics bundle" card: one zip for support, and what is and is never in it.
import { Check, Download, X } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';
import { healthApi } from '../core/api';
import { classifyError, errorMessage, errorSentence } from '../core/errors';
import { saveBlob } from '../core/files';
import { useHealthBackend } from '../core/state/healthBackend';
import { Button, Card, Notice } from '../kit';

const INSIDE = [
  'The recorder version, the operating system, how long it has been running, and its processor and memory use',
  "The recorder's settings, with passwords and the sign-in parts of camera addresses removed",
  'The latest lines of its log',
  'The results of the checks',
  'The last 24 hours of health history',
  'Camera health: online, bitrate, drops and gaps',
  'Disks: space, write rate and health',
];
// What a host application adds from the computer it runs on.
const HOST_INSIDE_REMOTE = ["This computer's checks", 'If a recorder is installed on this computer too: its log files and service state'];
const HOST_INSIDE_LOCAL = [
  'The log files on this computer, which cover times the recorder was not running',
  "The background service's state",
  "This computer's checks",
];
const NEVER_INSIDE = ['Passwords, sign-in tokens or keys', 'Camera user names and passwords', 'Footage, pictures or sound'];

const two = (n: number) => String(n).padStart(2, '0');
/** The file name, stamped in local time so it matches the clock the user sees. */
export function bundleFileName(at: Date = new Date()): string {
  const day = `${at.getFullYear()}${two(at.getMonth() + 1)}${two(at.getDate())}`;
  return `torvena-diagnostics-${day}-${two(at.getHours())}${two(at.getMinutes())}.zip`;
}

function failureText(error: unknown): string {
  switch (classifyError(error)) {
    case 'forbidden':
      return 'Your account cannot save a diagnostics bundle. An administrator can.';
    case 'down':
      return 'The recorder is not answering, so there is nothing to download.';
    case 'signed_out':
      return 'Your session with this recorder has ended. Sign in to it again, then download the bundle.';
    default:
      return errorMessage(error);
  }
}

/** A host application that saves the bundle itself, with its own save dialog. */
export interface BundleHost {
  recordersList: () => Promise<{ id: string; kind: 'local' | 'remote' | string }[]>;
  saveDiagnostics: (recorderId: string) => Promise<string | null | undefined>;
}

export interface DiagnosticsBundlePanelProps {
  native?: BundleHost | null;
  recorderId?: string | null;
}

export function DiagnosticsBundlePanel({ native = null, recorderId = null }: DiagnosticsBundlePanelProps) {
  const backend = useHealthBackend();
  const hostMode = native != null && recorderId != null;
  const [kind, setKind] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [done, setDone] = useState<string | null>(null);
  const [failure, setFailure] = useState<string | null>(null);

  useEffect(() => {
    if (!hostMode) return;
    let current = true;
    native.recordersList().then(
      (list) => current && setKind(list.find((r) => r.id === recorderId)?.kind ?? null),
      () => {},
    );
    return () => {
      current = false;
    };
  }, [hostMode, native, recorderId]);

  const save = async () => {
    setDone(null);
    setFailure(null);
    setBusy(true);
    try {
      if (hostMode) {
        const path = await native.saveDiagnostics(recorderId);
        if (path) setDone(`Saved to ${path}`);
      } else if (backend) {
        saveBlob(await healthApi(backend).diagnosticsBundle(), bundleFileName());
        setDone('Downloaded. Look for it in your downloads folder.');
      }
    } catch (error) {
      setFailure(hostMode ? `Could not save the bundle: ${errorSentence(error)}` : failureText(error));
    } finally {
      setBusy(false);
    }
  };

  const works = hostMode || backend != null;
  const hostItems = !hostMode ? [] : kind === 'remote' ? HOST_INSIDE_REMOTE : HOST_INSIDE_LOCAL;
  return (
    <Card title="Diagnostics bundle">
      <p>
        <Button variant="primary" icon={Download} busy={busy} disabled={!works} onClick={save}>
          {hostMode ? 'Save diagnostics bundle…' : 'Download diagnostics bundle'}
        </Button>
        {!works && <span> Not connected to a recorder.</span>}
      </p>
      {done && <Notice tone="ok">{done}</Notice>}
      {failure != null && <Notice tone="danger">{failure}</Notice>}
      <h3 class="bundle-heading">Inside</h3>
      <ul class="bundle-list">
        {[...INSIDE, ...hostItems].map((item) => (
          <li key={item}>
            <Check size={14} aria-hidden="true" /> {item}
          </li>
        ))}
      </ul>
      {hostMode && kind !== 'remote' && <p class="health-sub">If the recorder is not answering, the bundle still has this computer's part.</p>}
      <h3 class="bundle-heading">Never inside</h3>
      <ul class="bundle-list">
        {NEVER_INSIDE.map((item) => (
          <li key={item}>
            <X size={14} aria-hidden="true" /> {item}
          </li>
        ))}
      </ul>
    </Card>
  );
}
