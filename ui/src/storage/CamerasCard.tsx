// The card "Cameras": which rule and which streams each camera records with.
import { Card, EmptyState, Spinner } from '../kit';
import { usePhoneLayout } from '../kit';
import { useConsoleCameras } from '../core/state';
import { CameraStreamsRow } from './CameraStreamsRow';
import type { RecordingPolicy, StorageAssignments, StorageVolume } from '../core/storage/types';

export interface CamerasCardProps {
  disks?: { volumes: StorageVolume[]; assignments: StorageAssignments };
  onDisksChanged: () => void;
}

export function CamerasCard({ disks, onDisksChanged }: CamerasCardProps) {
  const { cameras, camerasLoaded, policies } = useConsoleCameras();
  const phone = usePhoneLayout();
  return (
    <Card
      title="Cameras"
      description="Which rule each camera uses, and which of its streams are its full and its low quality. Nothing is chosen for you: a camera records the stream it was added with until you choose."
      flush
    >
      {cameras.length === 0 ? (
        camerasLoaded ? (
          <EmptyState title="No cameras">Add a camera in Devices first.</EmptyState>
        ) : (
          <Spinner />
        )
      ) : (
        <div class="table-scroll">
          <table class="table storage-table">
            <thead>
              <tr>
                <th>Camera</th>
                <th>Full quality stream</th>
                <th>Low quality stream</th>
                {disks && !phone && <th>Records to</th>}
                <th>Rule</th>
              </tr>
            </thead>
            <tbody>
              {cameras.map((camera) => (
                <CameraStreamsRow
                  key={camera.id}
                  camera={camera}
                  policies={policies as RecordingPolicy[]}
                  disks={disks}
                  onDisksChanged={onDisksChanged}
                  phone={phone}
                />
              ))}
            </tbody>
          </table>
        </div>
      )}
    </Card>
  );
}
