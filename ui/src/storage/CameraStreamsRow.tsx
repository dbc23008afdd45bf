// One camera in the "Cameras" card: its full and low quality streams, the
// disk it records to and its recording rule.
import { useState } from 'preact/hooks';
import { Badge, Spinner, useErrorToast, useToast } from '../kit';
import { useLoader } from '../core/loaders';
import { useConsoleAccess, useConsoleCameras, type CameraView } from '../core/state';
import { CameraDiskSelect } from './CameraDiskSelect';
import { streamOptionText } from './streams';
import type { CameraStreams, RecordingPolicy, StorageAssignments, StorageVolume } from '../core/storage/types';

export interface CameraStreamsRowProps {
  camera: CameraView;
  policies: RecordingPolicy[];
  /** Present when the disk column is shown. */
  disks?: { volumes: StorageVolume[]; assignments: StorageAssignments };
  onDisksChanged: () => void;
  phone: boolean;
}

type Which = 'full' | 'low';

export function CameraStreamsRow({ camera, policies, disks, onDisksChanged, phone }: CameraStreamsRowProps) {
  const { api } = useConsoleAccess();
  const { refreshCameras } = useConsoleCameras();
  const toast = useToast();
  const errorToast = useErrorToast();
  const streams = useLoader<CameraStreams>(() => api.cameraStreams(camera.id), [api, camera.id]);
  const [saving, setSaving] = useState(false);
  const [movingRule, setMovingRule] = useState<string | null>(null);
  const rule = policies.find((p) => p.id === camera.policyId);
  const data = streams.data;
  const lowMissing = !!rule?.event_quality && data !== undefined && !data.low_stream_token;

  const choose = async (which: Which, token: string) => {
    setSaving(true);
    try {
      await api.chooseStreams(camera.id, which === 'full' ? { full_stream_token: token } : { low_stream_token: token });
      streams.reload();
      toast(`Streams of ${camera.name} saved`);
    } catch (error) {
      errorToast(error);
    } finally {
      setSaving(false);
    }
  };

  const moveTo = async (id: string) => {
    setMovingRule(id);
    try {
      await api.patchCamera(camera.id, { recording_policy_id: id });
      refreshCameras();
      toast(`${camera.name} moved to ${policies.find((p) => p.id === id)?.name ?? 'the new policy'}`);
    } catch (error) {
      errorToast(error);
    } finally {
      setMovingRule(null);
    }
  };

  const streamCell = (which: Which) => {
    if (!data) return streams.error ? 'Not available' : <Spinner />;
    if ((data.streams ?? []).length === 0) return 'No stream list. Probe the camera in Devices.';
    const chosen = (which === 'full' ? data.full_stream_token : data.low_stream_token) ?? '';
    const other = (which === 'full' ? data.low_stream_token : data.full_stream_token) ?? '';
    return (
      <select
        aria-label={`${which === 'full' ? 'Full' : 'Low'} quality stream of ${camera.name}`}
        value={chosen}
        disabled={saving}
        onChange={(e) => void choose(which, e.currentTarget.value)}
      >
        <option value="">{which === 'full' ? 'As the camera was added' : 'None chosen'}</option>
        {chosen && !data.streams.some((s) => s.token === chosen) && (
          <option value={chosen} disabled>
            No longer offered
          </option>
        )}
        {data.streams.map((s) => (
          <option key={s.token} value={s.token} disabled={!s.available || (other !== '' && s.token === other)}>
            {streamOptionText(s)}
          </option>
        ))}
      </select>
    );
  };

  const ruleValue = movingRule ?? camera.policyId ?? '';
  const known = policies.some((p) => p.id === ruleValue);
  const disk = disks && (
    <CameraDiskSelect camera={camera} volumes={disks.volumes} assignments={disks.assignments} onChanged={onDisksChanged} />
  );
  return (
    <tr>
      <td>
        <span class="camera-name">{camera.name}</span>{' '}
        {lowMissing && <Badge tone="warn">Records in full until a low quality stream is chosen</Badge>}
        {phone && disk && (
          <div class="phone-disk">
            <small>Records to</small> {disk}
          </div>
        )}
      </td>
      <td>{streamCell('full')}</td>
      <td>{streamCell('low')}</td>
      {!phone && disks && <td>{disk}</td>}
      <td>
        <select
          aria-label={`Rule for ${camera.name}`}
          value={ruleValue}
          disabled={movingRule !== null || policies.length === 0}
          onChange={(e) => {
            const id = e.currentTarget.value;
            e.currentTarget.value = camera.policyId ?? '';
            void moveTo(id);
          }}
        >
          {!known && (
            <option value={ruleValue} disabled>
              {camera.policyId ? 'Unknown rule' : 'No rule'}
            </option>
          )}
          {policies.map((p) => (
            <option key={p.id} value={p.id}>
              {p.name}
            </option>
          ))}
        </select>
        {movingRule !== null && <Spinner />}
      </td>
    </tr>
  );
}
