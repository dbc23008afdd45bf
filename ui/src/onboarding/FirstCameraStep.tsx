// Step 2: the ONVIF devices the recorder finds, and the form that adds one.
import { EmptyState, ErrorNotice, Field, Notice, Spinner } from '../kit';
import type { DiscoveredDevice } from '../core/api';
import { cameraNameError, deviceHost, deviceText } from '../core/cameraDevices';
import type { ScanState } from './useScan';

export interface CameraForm {
  device: DiscoveredDevice | null;
  name: string;
  username: string;
  password: string;
  tried: boolean;
  adding: boolean;
  error: unknown;
  added: string[];
}

export const EMPTY_FORM: CameraForm = { device: null, name: '', username: '', password: '', tried: false, adding: false, error: null, added: [] };

export interface FirstCameraStepProps {
  scan: ScanState & { scan: () => void };
  form: CameraForm;
  change: (change: Partial<CameraForm>) => void;
  choose: (device: DiscoveredDevice | null) => void;
}

function DeviceLine({ device }: { device: DiscoveredDevice }) {
  return (
    <span class="device-line">
      <span class="device-text">{deviceText(device)}</span>
      <span class="device-host muted">{deviceHost(device)}</span>
    </span>
  );
}

export function FirstCameraStep({ scan, form, change, choose }: FirstCameraStepProps) {
  const scanAgain = (
    <button type="button" class="link" disabled={scan.scanning} onClick={scan.scan}>
      {scan.scanning ? 'Scanning' : 'Scan again'}
    </button>
  );
  let body;
  if (form.device) {
    const nameError = form.tried ? cameraNameError(form.name) : null;
    body = (
      <div class="camera-form">
        <div class="chosen-device">
          <DeviceLine device={form.device} />
          <button type="button" class="link" disabled={form.adding} onClick={() => choose(null)}>
            Choose another
          </button>
        </div>
        <Field
          label="Name"
          hint="Used as the stream path, and it cannot be changed later. Lowercase letters, digits, dashes and underscores."
          error={nameError}
        >
          {(id) => (
            <input
              id={id}
              class="mono"
              value={form.name}
              placeholder="front_door"
              autoFocus
              spellcheck={false}
              autoCapitalize="none"
              aria-invalid={nameError ? true : undefined}
              onInput={(e) => change({ name: e.currentTarget.value })}
            />
          )}
        </Field>
        <Field label="Username">
          {(id) => <input id={id} value={form.username} autoComplete="off" onInput={(e) => change({ username: e.currentTarget.value })} />}
        </Field>
        <Field label="Password">
          {(id) => (
            <input
              id={id}
              type="password"
              value={form.password}
              autoComplete="new-password"
              onInput={(e) => change({ password: e.currentTarget.value })}
            />
          )}
        </Field>
        <p class="onboarding-text">The camera's own sign-in, used to read its stream settings over ONVIF.</p>
        {form.error != null && <ErrorNotice error={form.error} />}
      </div>
    );
  } else if (scan.error != null) {
    body = <ErrorNotice error={scan.error} onRetry={scan.scan} />;
  } else if (scan.devices.length > 0) {
    body = (
      <>
        <ul class="device-list">
          {scan.devices.map((device, i) => (
            <li key={device.endpoint_reference || i} class="device-row">
              <DeviceLine device={device} />
              <button type="button" class="btn btn-default small" onClick={() => choose(device)}>
                Add
              </button>
            </li>
          ))}
        </ul>
        {scanAgain}
      </>
    );
  } else if (scan.scanning || !scan.started) {
    body = (
      <p class="onboarding-waiting">
        <Spinner />
        <span>Looking for cameras on the network</span>
      </p>
    );
  } else {
    body = (
      <EmptyState
        title={form.added.length > 0 ? 'No more devices found on the network' : 'No new devices found on the network'}
        action={
          <button type="button" class="btn btn-default" onClick={scan.scan}>
            Scan again
          </button>
        }
      >
        Check that the camera is powered, on the same network and has ONVIF turned on. Cameras without ONVIF can be added by RTSP
        address under Devices.
      </EmptyState>
    );
  }
  return (
    <>
      <h2 class="onboarding-heading">Add your first camera</h2>
      <p class="onboarding-text">
        The recorder looks for ONVIF cameras on its network. Pick one to add now; more can be added later under Devices.
      </p>
      {form.added.length > 0 && !form.device && <Notice tone="ok">Added {form.added.join(', ')}. Add another, or continue.</Notice>}
      {body}
    </>
  );
}
