// The storage section: how full the disks are, which camera uses how much,
// how footage is removed again, clips, recording rules and stream choice.
import { Trash2 } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { Button, ConfirmDialog, ErrorNotice, Spinner, useToast } from '../kit';
import { formatBytes } from '../core/wasm';
import { useConsoleAccess, useConsoleCameras } from '../core/state';
import { CamerasCard } from './CamerasCard';
import { ClipsPanel } from './ClipsPanel';
import { DisksPanel } from './DisksPanel';
import { Figures } from './Figures';
import { KeepInterestingPanel } from './KeepInterestingPanel';
import { RecordingRulesPanel } from './RecordingRulesPanel';
import { RetentionPanel } from './RetentionPanel';
import { UsageCard } from './UsageCard';
import { useStorageData } from './useStorageData';
import { bytesByRule, camerasByRule, headLine, sweepToast, usageRows } from './usage';
import { isRegistered, isRetired } from '../common/storage/volumes';
import type { RecordingPolicy } from '../core/storage/types';
import { ScreenFrame } from '../kit/ScreenFrame';
import type { SectionScreenProps } from '../shell/sections';
import './storage.css';

export function StorageScreen({ label }: SectionScreenProps) {
  const { api } = useConsoleAccess();
  const { cameras, policies } = useConsoleCameras();
  const toast = useToast();
  const storage = useStorageData(api);
  const [sweeping, setSweeping] = useState(false);
  const data = storage.data;
  const rules = policies as RecordingPolicy[];
  const usageCameras = cameras.map((c) => ({ id: c.id, path: c.path, name: c.name, policyId: c.policyId }));
  const rows = data ? usageRows(usageCameras, data.breakdown, rules) : [];
  const reload = () => storage.reload();
  // The disk column is worth showing only when there is a choice of disks.
  const disks =
    data?.assignments && data.volumes.filter((v) => isRegistered(v) && !isRetired(v)).length >= 2
      ? { volumes: data.volumes, assignments: data.assignments }
      : undefined;
  const recorded = data && typeof data.breakdown.total_bytes === 'number' ? formatBytes(data.breakdown.total_bytes) : null;

  return (
    <ScreenFrame section="storage" label={label}>
      <div class="storage-screen">
        <header class="screen-head">
          <div>
            <h1>Storage and retention</h1>
            <p class="screen-sub">{headLine(rules.length, cameras.length, recorded)}</p>
          </div>
          <Button icon={Trash2} onClick={() => setSweeping(true)}>
            Clean up now
          </Button>
        </header>
        {storage.error != null && <ErrorNotice error={storage.error} onRetry={reload} />}
        {data ? (
          <>
            <Figures volumes={data.volumes} breakdown={data.breakdown} />
            <DisksPanel volumes={data.volumes} assignments={data.assignments} moves={storage.moves} cameras={cameras} onChanged={reload} />
            <RetentionPanel />
            <ClipsPanel />
            <KeepInterestingPanel />
            <UsageCard rows={rows} />
          </>
        ) : (
          storage.error == null && <Spinner />
        )}
        <RecordingRulesPanel camerasByRule={camerasByRule(usageCameras)} bytesByRule={data ? bytesByRule(rows) : null} />
        <CamerasCard disks={disks} onDisksChanged={reload} />
        {sweeping && (
          <ConfirmDialog
            danger
            title="Clean up now?"
            confirm="Clean up"
            onClose={() => setSweeping(false)}
            onConfirm={async () => {
              const answer = await api.retentionSweep();
              toast(sweepToast(answer?.swept));
              reload();
            }}
          >
            Deletes recordings that are past their time limit now, instead of waiting. This cannot be undone.
          </ConfirmDialog>
        )}
      </div>
    </ScreenFrame>
  );
}
