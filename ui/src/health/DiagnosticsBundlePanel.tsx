// The "Diagnostics bundle" card: one zip for support, and what is and is never in it.
import { Check, Download, X } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { healthApi } from '../core/api';
import { classifyError, errorMessage } from '../core/errors';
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

export function DiagnosticsBundlePanel() {
  const backend = useHealthBackend();
  const [busy, setBusy] = useState(false);
  const [done, setDone] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);

  const download = async () => {
    if (!backend) return;
    setDone(false);
    setFailure(null);
    setBusy(true);
    try {
      saveBlob(await healthApi(backend).diagnosticsBundle(), bundleFileName());
      setDone(true);
    } catch (error) {
      setFailure(failureText(error));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Card title="Diagnostics bundle">
      <p>
        <Button variant="primary" icon={Download} busy={busy} disabled={!backend} onClick={download}>
          Download diagnostics bundle
        </Button>
        {!backend && <span> Not connected to a recorder.</span>}
      </p>
      {done && <Notice tone="ok">Downloaded. Look for it in your downloads folder.</Notice>}
      {failure != null && <Notice tone="danger">{failure}</Notice>}
      <h3 class="bundle-heading">Inside</h3>
      <ul class="bundle-list">
        {INSIDE.map((item) => (
          <li key={item}>
            <Check size={14} aria-hidden="true" /> {item}
          </li>
        ))}
      </ul>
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
