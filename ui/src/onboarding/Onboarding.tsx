// The four-step set-up wizard of a newly set-up recorder: an introduction,
// the system check, the first camera and a summary.
import { useMemo, useState } from 'preact/hooks';
import { createMaintenanceApi, type DiscoveredDevice } from '../core/api';
import { useLoader } from '../core/loaders';
import { useConsoleAccess, useConsoleCameras } from '../core/state';
import { Button, Meter, useToast } from '../kit';
import { cameraNameError, defaultCameraName, suggestsOfflinePassword } from '../core/cameraDevices';
import { DoneStep } from './DoneStep';
import { EMPTY_FORM, FirstCameraStep, type CameraForm } from './FirstCameraStep';
import { SystemCheckStep } from './SystemCheckStep';
import { useScan } from './useScan';
import { useSystemCheck } from './useSystemCheck';
import './onboarding.css';

const STEPS = 4;
const LAST = STEPS - 1;

export function Onboarding({ onDone }: { onDone: () => void }) {
  const { api, backend } = useConsoleAccess();
  const { cameras, refreshCameras } = useConsoleCameras();
  const maintenance = useMemo(() => createMaintenanceApi(backend), [backend]);
  const toast = useToast();
  const [step, setStep] = useState(0);
  const check = useSystemCheck(api.health, api.volumes);
  const scan = useScan(api.discoveryProbe);
  const devices = useLoader(() => maintenance.devices(), [maintenance]);
  const [form, setForm] = useState<CameraForm>(EMPTY_FORM);
  const change = (next: Partial<CameraForm>) => setForm((f) => ({ ...f, ...next }));

  const blocked = (step === 1 && check.loading) || (step === 2 && (scan.scanning || form.adding));

  const goTo = (next: number) => {
    if (next === 2 && !scan.started) scan.scan();
    setStep(Math.max(0, Math.min(LAST, next)));
  };

  const choose = (device: DiscoveredDevice | null) =>
    change({ device, name: device ? defaultCameraName(device) : '', error: null, tried: false });

  const addCamera = async () => {
    const { device, name, username, password, adding } = form;
    change({ tried: true });
    if (!device || adding || cameraNameError(name)) return;
    const trimmed = name.trim();
    change({ adding: true, error: null });
    try {
      await api.adopt({
        endpoint_reference: device.endpoint_reference,
        name: trimmed,
        rtsp_username: username.trim(),
        rtsp_password: password,
      });
      scan.remove(device);
      setForm((f) => ({ ...f, device: null, name: '', password: '', tried: false, adding: false, added: [...f.added, trimmed] }));
      toast('Camera added');
      try {
        refreshCameras();
      } catch {
        // The list catches up on its next poll.
      }
    } catch (error) {
      change({ adding: false, error });
    }
  };

  const submit = (event: Event) => {
    event.preventDefault();
    if (blocked) return;
    if (step === LAST) onDone();
    else if (step === 2 && form.device) void addCamera();
    else goTo(step + 1);
  };

  const noCameras = form.added.length === 0 && cameras.length === 0;
  let forward;
  if (step === LAST) forward = <Button type="submit" variant="primary" disabled={blocked}>Open console</Button>;
  else if (step === 2 && form.device)
    forward = (
      <>
        <Button variant="ghost" disabled={blocked} onClick={() => goTo(LAST)}>
          Skip for now
        </Button>
        <Button type="submit" variant="primary" busy={form.adding} disabled={blocked}>
          Add camera
        </Button>
      </>
    );
  else if (step === 2 && noCameras) forward = <Button type="submit" disabled={blocked}>Skip for now</Button>;
  else forward = <Button type="submit" variant="primary" disabled={blocked}>Next</Button>;

  return (
    <main class="onboarding-page">
      <form class="onboarding-card" onSubmit={submit}>
        <header class="onboarding-header">
          <span class="muted">
            Step {step + 1} of {STEPS}
          </span>
          <Meter value={(step + 1) / STEPS} label="Setup progress" />
        </header>
        {step === 0 && (
          <>
            <h2 class="onboarding-heading">Set up your recorder</h2>
            <p class="onboarding-text">
              Torvena records your cameras to this machine's storage and lets you watch live video, play back recordings and review
              events from a browser on your network. Setup checks that the recorder is ready and connects your first camera.
              Everything here can be changed later.
            </p>
          </>
        )}
        {step === 1 && <SystemCheckStep check={check} />}
        {step === 2 && <FirstCameraStep scan={scan} form={form} change={change} choose={choose} />}
        {step === 3 && (
          <DoneStep
            cameraCount={cameras.length}
            addedCount={form.added.length}
            suggestOffline={suggestsOfflinePassword(devices.data)}
            onDone={onDone}
          />
        )}
        <footer class="onboarding-buttons">
          {step > 0 && (
            <Button variant="ghost" disabled={form.adding} onClick={() => goTo(step - 1)}>
              Back
            </Button>
          )}
          <span class="onboarding-fill" />
          {forward}
        </footer>
      </form>
    </main>
  );
}
