// The card "How long recordings are kept": the recording rules with their
// cameras and footage, and the dialog that creates and edits them.
import { MoreHorizontal, Plus } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { Badge, Button, Card, ConfirmDialog, DropdownMenu, EmptyState, IconButton, useToast } from '../kit';
import { formatBytes } from '../core/wasm';
import { useConsoleAccess, useConsoleCameras } from '../core/state';
import { count, grouped } from '../core/storage/counts';
import { RecordingRuleDialog } from './RecordingRuleDialog';
import { keepForText, modeLabel, recordsText } from './rules';
import type { RecordingPolicy } from '../core/storage/types';

export interface RecordingRulesPanelProps {
  camerasByRule: Map<string, number>;
  /** Absent until the usage is loaded. */
  bytesByRule: Map<string, number> | null;
}

type Open = { kind: 'edit'; policy: RecordingPolicy | null } | { kind: 'delete'; policy: RecordingPolicy } | null;

export function RecordingRulesPanel({ camerasByRule, bytesByRule }: RecordingRulesPanelProps) {
  const { api } = useConsoleAccess();
  const { policies, refreshPolicies } = useConsoleCameras();
  const toast = useToast();
  const [open, setOpen] = useState<Open>(null);
  const rules = policies as RecordingPolicy[];
  const newRule = (
    <Button small icon={Plus} onClick={() => setOpen({ kind: 'edit', policy: null })}>
      New rule
    </Button>
  );
  return (
    <Card title="How long recordings are kept" description="Older recordings are deleted automatically." actions={newRule} flush>
      {rules.length === 0 ? (
        <EmptyState title="No rules yet" action={newRule}>
          A rule says how many days to keep a camera's recordings.
        </EmptyState>
      ) : (
        <div class="table-scroll">
          <table class="table storage-table">
            <thead>
              <tr>
                <th>Name</th>
                <th>Mode</th>
                <th>Records</th>
                <th>Keep for</th>
                <th>Cameras</th>
                <th>On disk</th>
                <th>
                  <span class="sr-only">Actions</span>
                </th>
              </tr>
            </thead>
            <tbody>
              {rules.map((rule) => {
                const cameras = camerasByRule.get(rule.id) ?? 0;
                const bytes = bytesByRule?.get(rule.id) ?? 0;
                return (
                  <tr key={rule.id}>
                    <td>
                      {rule.name} {rule.enabled === false && <Badge>Disabled</Badge>}
                    </td>
                    <td>{modeLabel(rule.mode)}</td>
                    <td>{recordsText(rule)}</td>
                    <td>{keepForText(rule.retention_duration)}</td>
                    <td>{grouped(cameras)}</td>
                    <td>{bytes > 0 ? formatBytes(bytes) : '—'}</td>
                    <td>
                      <DropdownMenu
                        header={cameras > 0 ? `In use by ${count(cameras, 'camera', 'cameras')}` : undefined}
                        trigger={(props) => <IconButton {...props} icon={MoreHorizontal} label={`Actions for ${rule.name}`} />}
                        items={[
                          { label: 'Edit', onSelect: () => setOpen({ kind: 'edit', policy: rule }) },
                          {
                            label: 'Delete',
                            divider: true,
                            disabled: cameras > 0,
                            danger: cameras === 0,
                            onSelect: () => setOpen({ kind: 'delete', policy: rule }),
                          },
                        ]}
                      />
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
      )}
      {open?.kind === 'edit' && <RecordingRuleDialog policy={open.policy} onClose={() => setOpen(null)} />}
      {open?.kind === 'delete' && (
        <ConfirmDialog
          danger
          title="Delete this rule?"
          confirm="Delete rule"
          onClose={() => setOpen(null)}
          onConfirm={async () => {
            await api.deletePolicy(open.policy.id);
            toast('Rule deleted');
            refreshPolicies();
          }}
        >
          {`No camera uses “${open.policy.name}”. This cannot be undone.`}
        </ConfirmDialog>
      )}
    </Card>
  );
}
