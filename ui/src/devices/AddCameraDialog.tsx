// The "Add camera" dialog: by stream address, or one of the devices the
// network scan found.
import { useEffect, useState } from 'preact/hooks';
import { Search } from 'lucide-preact';
import type { DiscoveredDevice } from '../core/api';
import { useConsoleAccess, useConsoleCameras } from '../core/state';
import { Button, EmptyState, ErrorNotice, Field, Modal, Notice, Segmented, Spinner, useToast } from '../kit';
import { addByAddress, addByScan, type AddForm } from './addCamera';
import { cameraNameError, deviceHost, deviceLabel, streamAddressError, suggestedName } from './rules';
import type { NetworkScan } from './useNetworkScan';

type Mode = 'manual' | 'scan';

export interface AddCameraDialogProps {
  device?: DiscoveredDevice;
  scan: NetworkScan | null;
  devices: DiscoveredDevice[] | null;
  onScan: () => void;
  onClose: () => void;
  onAdded: (endpointReference?: string) => void;
}

const NAME_HINT =
  'Used as the stream path, and it cannot be changed later. Lowercase letters, digits, dashes and underscores. You can set a display name afterwards.';

interface CodeInputProps {
  id: string;
  value: string;
  placeholder: string;
  disabled: boolean;
  onInput: (event: Event) => void;
}

/** A field for a name or an address: monospace, and no spelling help that would change it. */
const CodeInput = (props: CodeInputProps) => <input {...props} class="mono" spellcheck={false} autocapitalize="off" autocomplete="off" />;

export function AddCameraDialog({ device, scan, devices, onScan, onClose, onAdded }: AddCameraDialogProps) {
  const { api } = useConsoleAccess();
  const { refreshCameras } = useConsoleCameras();
  const toast = useToast();
  const [mode, setMode] = useState<Mode>(device ? 'scan' : 'manual');
  const [chosenRef, setChosenRef] = useState<string | null>(device?.endpoint_reference ?? null);
  const [form, setForm] = useState<AddForm>({ name: suggestedName(device), address: '', username: '', password: '' });
  const [nameTyped, setNameTyped] = useState(false);
  const [submitted, setSubmitted] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<unknown>(null);
  const [created, setCreated] = useState<string | null>(null);

  const list = devices ?? [];
  const chosen = list.find((d) => d.endpoint_reference === chosenRef) ?? list[0] ?? null;
  const set = (key: keyof AddForm) => (event: Event) => setForm((f) => ({ ...f, [key]: (event.target as HTMLInputElement).value }));

  // Until the user types a name of their own, it follows the chosen device.
  useEffect(() => {
    if (mode === 'scan' && !nameTyped) setForm((f) => ({ ...f, name: suggestedName(chosen) }));
  }, [mode, chosen?.endpoint_reference, nameTyped]);

  const nameError = cameraNameError(form.name);
  const addressError = mode === 'manual' ? streamAddressError(form.address) : null;

  const submit = async () => {
    setSubmitted(true);
    if (busy || nameError) return;
    if (mode === 'manual' ? addressError : !chosen) return;
    setBusy(true);
    setError(null);
    const result =
      mode === 'scan' && chosen
        ? await addByScan(api, chosen, form)
        : await addByAddress(api, form, created, () => void refreshCameras());
    if (!result.ok) {
      setBusy(false);
      setError(result.error);
      setCreated(result.created);
      return;
    }
    // "Camera added" only once the list shows it; a failed read leaves that to the next one.
    await refreshCameras();
    setBusy(false);
    toast('Camera added');
    onAdded(result.adopted);
  };

  const switchMode = (next: Mode) => {
    setMode(next);
    setSubmitted(false);
    setError(null);
  };

  const locked = created != null;
  const nameField = (
    <Field label="Name" hint={NAME_HINT} error={submitted ? nameError : null}>
      {(id) => (
        <CodeInput
          id={id}
          value={form.name}
          placeholder="front_door"
          disabled={locked}
          onInput={(e) => {
            setNameTyped(true);
            set('name')(e);
          }}
        />
      )}
    </Field>
  );
  const signIn = (
    <>
      <Field label="Username">
        {(id) => <input id={id} value={form.username} autocomplete="off" autocapitalize="off" onInput={set('username')} />}
      </Field>
      <Field label="Password">
        {(id) => <input id={id} type="password" value={form.password} autocomplete="new-password" onInput={set('password')} />}
      </Field>
    </>
  );
  const scanning = scan?.busy ?? false;

  const scanBody = () => {
    if (scan?.error) return <ErrorNotice error={scan.error} onRetry={onScan} />;
    if (chosen) {
      return (
        <>
          <div class="devices-device-row">
            <Field label="Device" hint={deviceHost(chosen)}>
              {(id) => (
                <select id={id} value={chosen.endpoint_reference} onChange={(e) => setChosenRef((e.target as HTMLSelectElement).value)}>
                  {list.map((d) => (
                    <option key={d.endpoint_reference} value={d.endpoint_reference}>
                      {`${deviceLabel(d)} (${deviceHost(d)})`}
                    </option>
                  ))}
                </select>
              )}
            </Field>
            <Button busy={scanning} onClick={onScan}>
              Scan again
            </Button>
          </div>
          {nameField}
          {signIn}
          <p class="field-hint">The recorder signs in to the camera over ONVIF with these credentials to read its stream settings.</p>
        </>
      );
    }
    if (scanning) {
      return (
        <div class="devices-looking">
          <Spinner /> Looking for cameras on the network
        </div>
      );
    }
    return scan?.found ? (
      <EmptyState
        icon={Search}
        title="No new devices found on the network"
        action={<Button onClick={onScan}>Scan again</Button>}
      >
        Check that the camera is powered, on the same network and has ONVIF turned on.
      </EmptyState>
    ) : (
      <EmptyState icon={Search} title="Scan the network for cameras" action={<Button onClick={onScan}>Scan network</Button>}>
        The recorder looks for ONVIF cameras on its local network.
      </EmptyState>
    );
  };

  return (
    <Modal
      title="Add camera"
      size="wide"
      onClose={onClose}
      onSubmit={submit}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={busy} disabled={mode === 'scan' && !chosen}>
            {locked ? 'Save credentials' : 'Add camera'}
          </Button>
        </>
      }
    >
      {!locked && (
        <Segmented<Mode>
          label="How to add the camera"
          value={mode}
          onChange={switchMode}
          options={[
            { value: 'manual', label: 'Manual' },
            { value: 'scan', label: 'From network scan' },
          ]}
        />
      )}
      {locked && <Notice tone="warn">The camera was added, but its credentials were not saved. Correct them and try again.</Notice>}
      {mode === 'manual' ? (
        <>
          {nameField}
          <Field label="RTSP URL" hint="The camera's stream address, without a username or password." error={submitted ? addressError : null}>
            {(id) => (
              <CodeInput id={id} value={form.address} placeholder="rtsp://camera-address:554/stream" disabled={locked} onInput={set('address')} />
            )}
          </Field>
          {signIn}
          <p class="field-hint">Leave the username and password empty if the camera does not ask for them.</p>
        </>
      ) : (
        scanBody()
      )}
      {error != null && <ErrorNotice error={error} />}
    </Modal>
  );
}
