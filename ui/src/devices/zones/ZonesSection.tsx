// The drawer's summary of a camera's zones and privacy masks, and the way
// into the editor.
import { useEffect } from 'preact/hooks';
import { useState } from 'preact/hooks';
import { isMissingEndpoint } from '../../core/errors';
import { useLoader } from '../../core/loaders';
import { useConsoleAccess, type CameraView } from '../../core/state';
import { Button, ErrorNotice, KeyValueList, Spinner } from '../../kit';
import { masksSummary, zonesSummary } from './shapes';
import { ZoneEditor } from './ZoneEditor';

export interface ZonesSectionProps {
  camera: CameraView;
  onEditing: (editing: boolean) => void;
}

export function ZonesSection({ camera, onEditing }: ZonesSectionProps) {
  const { api, can } = useConsoleAccess();
  const load = useLoader(() => api.cameraZones(camera.id), [api, camera.id]);
  const [editing, setEditing] = useState(false);
  useEffect(() => setEditing(false), [camera.id]);
  useEffect(() => onEditing(editing), [editing]);
  const doc = load.data;

  const body = () => {
    if (doc) {
      return (
        <KeyValueList
          rows={[
            { label: 'Detection zones', value: zonesSummary(doc.zones) },
            { label: 'Privacy masks', value: masksSummary(doc) },
          ]}
        />
      );
    }
    if (load.error != null && isMissingEndpoint(load.error))
      return <p class="drawer-text">This recorder is too old for zones and privacy masks. Update it to use them.</p>;
    if (load.error != null) return <ErrorNotice error={load.error} onRetry={load.reload} />;
    return <Spinner />;
  };

  return (
    <section class="drawer-section">
      <div class="drawer-section-head">
        <h2>Zones and privacy masks</h2>
        {doc && can('camera.update') && (
          <Button small onClick={() => setEditing(true)}>
            Edit
          </Button>
        )}
      </div>
      {body()}
      {editing && doc && (
        <ZoneEditor camera={camera} initial={doc} onClose={() => setEditing(false)} onSaved={() => load.reload()} />
      )}
    </section>
  );
}
