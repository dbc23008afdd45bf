// The clock panel's two dialogs: setting the clock of a camera that uses a
// time server, and naming the time server a camera is to use.
import { useState } from 'preact/hooks';
import type { CameraUpkeep } from '../core/api';
import { useLoader } from '../core/loaders';
import { useConsoleAccess } from '../core/state';
import { Button, ConfirmDialog, ErrorNotice, Field, LimitedText, Modal } from '../kit';
import { timeServerError } from './upkeepRules';

export const NTP_POOL = 'pool.ntp.org';

interface DialogProps {
  cameraId: string;
  name: string;
  upkeep: CameraUpkeep;
  onDone: (doc: CameraUpkeep) => void;
  onClose: () => void;
}

export function CameraClockConfirm({ cameraId, name, upkeep, onDone, onClose }: DialogProps) {
  const { api } = useConsoleAccess();
  const settings = useLoader(() => api.settings(), [api]);
  const after = () => {
    if (!settings.data) return '';
    if (settings.data.camera_clock_auto_sync !== 'true')
      return ' Nothing keeps it in step after that: correcting camera clocks is turned off for all cameras in Settings.';
    if (upkeep.clock.auto_sync) return ' From then on the recorder keeps the clock in step.';
    return ' Nothing keeps it in step after that unless you turn on Keep this clock in step.';
  };
  return (
    <ConfirmDialog
      title={`Set ${name}'s clock from the recorder?`}
      confirm="Set clock"
      onClose={onClose}
      onConfirm={async () => onDone(await api.syncCameraClock(cameraId, { switch_to_manual: true }))}
    >
      {`This camera keeps time from a time server. Setting its clock from the recorder switches that off.${after()}`}
    </ConfirmDialog>
  );
}

export function TimeServerDialog({ cameraId, upkeep, onDone, onClose }: DialogProps) {
  const { api } = useConsoleAccess();
  const [server, setServer] = useState(upkeep.clock.ntp_from_dhcp ? '' : (upkeep.clock.ntp_servers?.[0] ?? ''));
  const [submitted, setSubmitted] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<unknown>(null);
  const rule = timeServerError(server);

  const save = async () => {
    setSubmitted(true);
    if (rule || busy) return;
    setBusy(true);
    setError(null);
    try {
      onDone(await api.setCameraTimeServer(cameraId, server.trim()));
      onClose();
    } catch (failure) {
      setError(failure);
      setBusy(false);
    }
  };

  return (
    <Modal
      title="Use a time server"
      onClose={onClose}
      onSubmit={save}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={busy}>
            Use this time server
          </Button>
        </>
      }
    >
      <Field
        label="Time server"
        hint={`The recorder is not a time server. Name one this camera can reach: your router, or a public one such as ${NTP_POOL} if the camera can reach the internet.`}
        error={submitted ? rule : null}
      >
        {(id) => (
          <LimitedText
            id={id}
            class="mono"
            value={server}
            limit={253}
            placeholder={NTP_POOL}
            spellcheck={false}
            autocapitalize="off"
            autoFocus
            onChange={setServer}
          />
        )}
      </Field>
      {error != null && <ErrorNotice error={error} />}
    </Modal>
  );
}
