// How a firmware update stands: the file on its way to the recorder, the
// device busy with another camera's update, the camera taking the file and
// restarting, or how it ended.
import type { CameraFirmware } from '../core/api';
import type { CameraView } from '../core/state';
import { formatBytes } from '../core/wasm';
import { Meter, Notice, Spinner, dateTimeLabel, whenLabel } from '../kit';
import { jobOutcome } from './upkeepRules';

export interface FirmwareProgressProps {
  camera: CameraView;
  firmware: CameraFirmware;
  progress: { sent: number; total: number } | null;
  names: CameraView[];
}

const waiting = (text: string) => (
  <div class="devices-looking">
    <Spinner /> <span>{text}</span>
  </div>
);

export function FirmwareProgress({ camera, firmware, progress, names }: FirmwareProgressProps) {
  if (progress) {
    const percent = Math.floor((progress.sent / Math.max(1, progress.total)) * 100);
    return (
      <div class="drawer-progress">
        <div>
          Sending the file to the recorder <strong>{`${percent}%`}</strong>
        </div>
        <Meter value={percent / 100} label="Sent to the recorder" />
        <p class="drawer-text">
          Keep this page open until the file has arrived. Closing the panel is fine; closing or reloading the page stops the upload, and then
          nothing reaches the camera.
        </p>
      </div>
    );
  }
  const job = firmware.job;
  const other = firmware.device_busy_camera_id;
  if (firmware.device_busy && other && other !== camera.id) {
    const name = names.find((c) => c.id === other)?.name ?? 'another camera';
    return waiting(
      firmware.device_busy_running
        ? `A firmware update of ${name} is running on this device. This camera is on the same device, so it stops recording until the device is back.`
        : `A firmware file for ${name} is arriving at the recorder. This camera is on the same device and stops recording during the update too.`,
    );
  }
  const running = job && ['starting', 'uploading', 'restarting'].includes(job.state);
  if (firmware.device_busy && !running) return waiting('A firmware file is arriving at the recorder for this camera.');
  if (!job) return null;
  if (job.state === 'starting') return waiting('Asking the camera to accept an update');
  if (job.state === 'uploading') {
    const sent = job.sent_bytes ?? 0;
    const size = job.file_size ?? 0;
    return (
      <div class="drawer-progress">
        <div>
          Sending to the camera <strong>{`${formatBytes(sent)} of ${formatBytes(size)}`}</strong>
        </div>
        <Meter value={size > 0 ? sent / size : 0} label="Sent to the camera" />
      </div>
    );
  }
  if (job.state === 'restarting') {
    const back = job.expected_back_at ? Date.parse(job.expected_back_at) : Number.NaN;
    const expected = Number.isFinite(back) ? ` Expected by ${whenLabel(back, Date.now())}.` : '';
    return waiting(`Waiting for the camera to come back.${expected} This carries on if you close the panel.`);
  }
  const outcome = jobOutcome(job);
  if (!outcome) return null;
  const finished = job.finished_at ? ` (${dateTimeLabel(job.finished_at)})` : '';
  return <Notice tone={outcome.tone}>{`${outcome.text}${finished}`}</Notice>;
}
