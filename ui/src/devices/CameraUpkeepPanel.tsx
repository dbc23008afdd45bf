// A camera's clock and firmware, looked after through the recorder: how
// far its clock is off and how it keeps time, setting it, a time server,
// keeping it in step, and sending it a firmware file and following the
// update until the camera is back.
import { useEffect, useRef, useState } from 'preact/hooks';
import type { CameraUpkeep } from '../core/api';
import { formatBytes } from '../core/wasm';
import { useConsoleAccess, useConsoleCameras, type CameraView } from '../core/state';
import { Button, ConfirmDialog, ErrorNotice, KeyValueList, Notice, Switch, agoLabel, useToast } from '../kit';
import { CameraClockConfirm, TimeServerDialog } from './UpkeepDialogs';
import { FirmwareProgress } from './FirmwareProgress';
import { autoSyncNote, autoSyncReason, clockReading, clockWarning, firmwareFileError, isUpdating, keepsTimeBy, sentence, siblingsSentence } from './upkeepRules';
import { useUpkeep } from './useUpkeep';

export interface CameraUpkeepPanelProps {
  camera: CameraView;
  firmwareVersion: string;
  onDialog: (open: boolean) => void;
}

type ClockAction = 'check' | 'sync' | 'auto';

const firmwareConfirmText = (file: File) =>
  `The recorder sends ${file.name} (${formatBytes(file.size)}) to the camera. The camera installs it and restarts. Nothing is recorded from this camera until it is back, usually within a few minutes. Use only a file from the camera's maker for this exact model. A wrong file, or a power cut during the update, can leave the camera unusable, and the recorder cannot undo it. The recorder tries once.`;

export function CameraUpkeepPanel({ camera, firmwareVersion, onDialog }: CameraUpkeepPanelProps) {
  const { api, can } = useConsoleAccess();
  const { cameras, refreshCameras } = useConsoleCameras();
  const toast = useToast();
  const [clockAction, setClockAction] = useState<ClockAction | null>(null);
  const [clockError, setClockError] = useState<unknown>(null);
  const [dialog, setDialog] = useState<'sync' | 'ntp' | null>(null);
  const [file, setFile] = useState<File | null>(null);
  const [fileError, setFileError] = useState<string | null>(null);
  const [progress, setProgress] = useState<{ sent: number; total: number } | null>(null);
  const [uploadError, setUploadError] = useState<unknown>(null);
  const chooser = useRef<HTMLInputElement>(null);
  const clockBusy = useRef(false);

  const siblings = camera.host ? cameras.filter((c) => c.id !== camera.id && c.host === camera.host) : [];
  const upkeep = useUpkeep(api, camera.id, progress != null, () => refreshCameras([camera.id, ...siblings.map((c) => c.id)]));
  const doc = upkeep.doc;

  const dialogOpen = dialog != null || file != null;
  useEffect(() => onDialog(dialogOpen), [dialogOpen]);

  if (doc === null) return null;
  if (doc === undefined) {
    return upkeep.loadError != null ? (
      <section class="drawer-section">
        <h2>Clock</h2>
        <ErrorNotice error={upkeep.loadError} onRetry={upkeep.reload} />
      </section>
    ) : null;
  }

  const refreshLater = () => refreshCameras([camera.id]);
  const clock = doc.clock;
  const firmware = doc.firmware;
  const working = progress != null || isUpdating(doc);

  const runClock = async (action: ClockAction, request: () => Promise<CameraUpkeep>, done?: string) => {
    if (clockBusy.current) return;
    clockBusy.current = true;
    setClockAction(action);
    setClockError(null);
    try {
      upkeep.take(await request());
      if (done) toast(done);
      if (action !== 'auto') refreshLater();
    } catch (error) {
      setClockError(error);
      upkeep.reload();
    } finally {
      clockBusy.current = false;
      setClockAction(null);
    }
  };

  const setFromRecorder = () => {
    if (clock.mode === 'ntp') return setDialog('sync');
    void runClock('sync', () => api.syncCameraClock(camera.id, {}), 'Camera clock set');
  };

  const chooseFile = (input: HTMLInputElement) => {
    const chosen = input.files?.[0] ?? null;
    // Emptied, so the same file can be chosen again.
    input.value = '';
    setFileError(null);
    setUploadError(null);
    if (!chosen) return;
    const error = firmwareFileError(chosen.size, firmware.max_bytes);
    if (error) return setFileError(error);
    setFile(chosen);
  };

  const upload = async (chosen: File) => {
    setFile(null);
    setProgress({ sent: 0, total: chosen.size });
    try {
      upkeep.take(await api.uploadCameraFirmware(camera.id, chosen, (sent, total) => setProgress({ sent, total })));
    } catch (error) {
      setUploadError(error);
      upkeep.reload();
    } finally {
      setProgress(null);
    }
  };

  const measured = clock.measured_at ? Date.parse(clock.measured_at) : Number.NaN;
  const clockRows = [
    { label: 'Camera clock', value: clockReading(clock.drift_seconds) },
    { label: 'Checked', value: Number.isFinite(measured) ? agoLabel(measured, Date.now()) : '' },
    { label: 'Keeps time by', value: keepsTimeBy(clock) },
    { label: 'Time zone', value: clock.time_zone ?? '' },
  ];
  const note = autoSyncNote(clock);
  const mtomOnly = firmware.method === 'mtom' && !firmware.job;
  const showFirmware = doc.onvif && (firmware.method === 'http' || !!firmware.job || firmware.device_busy);
  const clockLocked = clockAction != null || firmware.device_busy;
  const names = siblings.map((c) => c.name);
  const dialogProps = { cameraId: camera.id, name: camera.name, upkeep: doc, onClose: () => setDialog(null) };
  const doneWith = (text: string) => (answer: CameraUpkeep) => {
    upkeep.take(answer);
    toast(text);
    refreshLater();
  };

  return (
    <>
      <section class="drawer-section">
        <h2>Clock</h2>
        {doc.onvif ? (
          <>
            <KeyValueList rows={clockRows} />
            {clockWarning(clock) && <Notice tone="warn">{clockWarning(clock)}</Notice>}
            {clock.set_ignored && (
              <Notice tone="warn">The camera accepted a new time but its clock did not change. Set it on the camera's own page.</Notice>
            )}
            {clock.error && <Notice tone="danger">{sentence(clock.error)}</Notice>}
            <div class="drawer-buttons">
              {can('camera.probe') && (
                <Button small busy={clockAction === 'check'} disabled={clockAction != null} onClick={() => void runClock('check', () => api.checkCameraClock(camera.id))}>
                  Check now
                </Button>
              )}
              {can('camera.update') && (
                <Button small busy={clockAction === 'sync'} disabled={clockLocked} onClick={setFromRecorder}>
                  Set from recorder
                </Button>
              )}
              {can('camera.update') && clock.ntp_supported !== false && (
                <Button small disabled={clockLocked} onClick={() => setDialog('ntp')}>
                  Use a time server…
                </Button>
              )}
            </div>
            <div class="drawer-switch-row">
              <p class="drawer-text">
                {'The recorder reads this clock every hour and sets it when it is 5 seconds or more off, and once a day. Only while the camera does not use a time server and the recorder has its sign-in.'}
                {note && ` ${note}`}
              </p>
              <Switch
                label="Keep this camera's clock in step with the recorder"
                checked={clock.auto_sync}
                disabled={!can('camera.update') || clockAction != null}
                onChange={(on) => void runClock('auto', () => api.patchCameraClock(camera.id, { auto_sync: on }))}
              />
            </div>
            {clock.auto_sync && autoSyncReason(clock) === 'other_camera_off' && can('camera.update') && (
              <Button
                small
                variant="ghost"
                disabled={clockAction != null}
                onClick={() => void runClock('auto', () => api.patchCameraClock(camera.id, { auto_sync: true }))}
              >
                Turn on for every camera of this device
              </Button>
            )}
            {camera.wire.use_absolute_timestamp === true && (
              <p class="drawer-text">
                This camera's footage is timed by its own clock, so correcting the clock shifts where new footage sits on the timeline.
              </p>
            )}
            {clockError != null && <ErrorNotice error={clockError} />}
          </>
        ) : (
          <p class="drawer-text">This camera was added by its stream address, so the recorder cannot read or set its clock.</p>
        )}
        {mtomOnly && (
          <p class="drawer-text">
            This camera only offers an older way to update firmware, which the recorder does not use. Update it from the camera's own page.
          </p>
        )}
      </section>

      {showFirmware && (
        <section class="drawer-section">
          <h2>Firmware</h2>
          <div class="drawer-name">
            <span>{`Installed: ${firmwareVersion || 'unknown'}`}</span>
            {firmware.method === 'http' && can('camera.firmware') && (
              <Button small disabled={working || file != null} onClick={() => chooser.current?.click()}>
                Update firmware…
              </Button>
            )}
            <input ref={chooser} type="file" hidden aria-label="Firmware file" onChange={(e) => chooseFile(e.currentTarget)} />
          </div>
          {fileError && <Notice tone="danger">{fileError}</Notice>}
          <FirmwareProgress camera={camera} firmware={firmware} progress={progress} names={cameras} />
          {uploadError != null && <ErrorNotice error={uploadError} />}
        </section>
      )}

      {dialog === 'sync' && <CameraClockConfirm {...dialogProps} onDone={doneWith('Camera clock set')} />}
      {dialog === 'ntp' && <TimeServerDialog {...dialogProps} onDone={doneWith('Time server set')} />}
      {file && (
        <ConfirmDialog
          danger
          title={`Update ${camera.name}'s firmware?`}
          confirm="Update firmware"
          onClose={() => setFile(null)}
          onConfirm={() => void upload(file)}
        >
          <p>{firmwareConfirmText(file)}</p>
          {siblingsSentence(names) && <p>{siblingsSentence(names)}</p>}
        </ConfirmDialog>
      )}
    </>
  );
}
