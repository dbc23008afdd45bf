// The card "Usage by camera": how much each camera, and each removed one,
// holds on disk.
import { Card, EmptyState, Meter } from '../kit';
import { formatBytes } from '../core/wasm';
import { shareText, usageDescription, type UsageRow } from './usage';

export function UsageCard({ rows }: { rows: UsageRow[] }) {
  const total = rows.reduce((sum, r) => sum + r.bytes, 0);
  const largest = rows.reduce((max, r) => Math.max(max, r.bytes), 0);
  return (
    <Card title="Usage by camera" description={usageDescription(rows, formatBytes) || undefined} flush>
      {rows.length === 0 ? (
        <EmptyState title="No recordings yet">Nothing has been recorded yet.</EmptyState>
      ) : (
        <div class="table-scroll">
          <table class="table storage-table">
            <thead>
              <tr>
                <th>Camera</th>
                <th>Rule</th>
                <th>
                  <span class="sr-only">Relative size</span>
                </th>
                <th>On disk</th>
                <th>Share</th>
              </tr>
            </thead>
            <tbody>
              {rows.map((row) => (
                <tr key={row.key} class={row.removed ? 'dimmed' : undefined}>
                  <td>{row.name}</td>
                  <td>{row.rule}</td>
                  <td>{row.bytes > 0 && <Meter value={row.bytes / largest} label={`${row.name} relative to the largest`} />}</td>
                  {row.bytes > 0 ? (
                    <>
                      <td>{formatBytes(row.bytes)}</td>
                      <td>{shareText(row.bytes, total)}</td>
                    </>
                  ) : (
                    <td colSpan={2}>No recordings</td>
                  )}
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
    </Card>
  );
}
