// The "Network scan" card: what the recorder's scan found that is not a
// camera yet, each with a button to add it.
import { Search } from 'lucide-preact';
import type { DiscoveredDevice } from '../core/api';
import { Button, Card, EmptyState, ErrorNotice, Spinner } from '../kit';
import { deviceHost, deviceLabel, scanSummary } from './rules';
import type { NetworkScan } from './useNetworkScan';

export interface ScanCardProps {
  scan: NetworkScan;
  devices: DiscoveredDevice[] | null;
  onScan: () => void;
  onDismiss: () => void;
  onAdd: (device: DiscoveredDevice) => void;
}

export function ScanCard({ scan, devices, onScan, onDismiss, onAdd }: ScanCardProps) {
  const description = scan.busy
    ? 'Looking for ONVIF cameras on the network'
    : scan.found && devices
      ? scanSummary(scan.found, devices)
      : undefined;
  const body = () => {
    if (scan.error) return <ErrorNotice error={scan.error} onRetry={onScan} />;
    if (devices && devices.length > 0) {
      return (
        <ul class="devices-found">
          {devices.map((d) => (
            <li key={d.endpoint_reference}>
              <div>
                <div class="devices-found-label">{deviceLabel(d)}</div>
                <div class="devices-found-host mono">{deviceHost(d)}</div>
              </div>
              <Button small onClick={() => onAdd(d)}>
                Add
              </Button>
            </li>
          ))}
        </ul>
      );
    }
    if (scan.busy) return <Spinner />;
    return (
      <EmptyState icon={Search} compact title="No new devices found on the network">
        Cameras must be on the same network as the recorder and have ONVIF turned on. A camera without ONVIF can be added by its
        RTSP address.
      </EmptyState>
    );
  };
  return (
    <Card
      title="Network scan"
      description={description}
      actions={
        <Button small variant="ghost" onClick={onDismiss}>
          Dismiss
        </Button>
      }
    >
      {body()}
    </Card>
  );
}
