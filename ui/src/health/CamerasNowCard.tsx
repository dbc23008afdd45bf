// "Cameras now": whether each camera is connected and its footage is reaching the disk.
import type { CameraView, Section } from '../core/state';
import { Badge, Button, Card, EmptyState, Spinner, StatusDot, statusText, usePhoneLayout } from '../kit';
import { capitalised, sinceText, STOP_CAUSES } from './reasons';

export interface CamerasNowCardProps {
  cameras: CameraView[];
  loaded: boolean;
  limited: boolean;
  go: (section: Section) => void;
  now: number;
}

function Recording({ c, now }: { c: CameraView; now: number }) {
  const state = c.health?.recording_state;
  if (state === 'recording') return <span><span class="dot ok" aria-hidden="true" /> Recording</span>;
  if (state === 'starting') return <span class="health-sub">Starting</span>;
  if (state === 'off') return <span class="health-sub">Off</span>;
  if (state !== 'stopped') return <>—</>;
  const since = sinceText(c.health?.last_written_at, now);
  const cause = STOP_CAUSES.get(c.health?.recording_cause ?? '');
  return (
    <>
      <Badge tone="danger">Not recording</Badge>
      {since && <div class="health-sub">since {since}</div>}
      {cause && <div class="health-sub">{capitalised(cause)}</div>}
    </>
  );
}

export function CamerasNowCard({ cameras, loaded, limited, go, now }: CamerasNowCardProps) {
  const phone = usePhoneLayout();
  const body = !loaded ? (
    <Spinner />
  ) : !cameras.length ? (
    limited ? (
      <EmptyState title="No cameras to show">Your account has not been given any cameras. Ask an administrator of this recorder.</EmptyState>
    ) : (
      <EmptyState title="No cameras yet" action={<Button onClick={() => go('devices')}>Add camera</Button>}>
        Recording state appears here once a camera is added.
      </EmptyState>
    )
  ) : (
    <div class="table-scroll">
      <table class="health-table">
        <thead>
          <tr>
            <th>Camera</th>
            <th>Status</th>
            <th class="hide-phone">Recording</th>
            <th class="hide-phone">Last error</th>
          </tr>
        </thead>
        <tbody>
          {cameras.map((c) => {
            const since = sinceText(c.health?.last_written_at, now);
            return (
              <tr key={c.id}>
                <td>
                  <StatusDot status={c.status} /> {c.name}
                </td>
                <td>
                  {statusText(c.status)}
                  {c.clockNote && ` · ${c.clockNote}`}
                  {phone && c.health?.recording_state === 'stopped' && <div class="health-sub">Not recording{since && ` since ${since}`}</div>}
                </td>
                <td class="hide-phone">
                  <Recording c={c} now={now} />
                </td>
                <td class="hide-phone" title={c.lastError || undefined}>
                  {c.lastError || '—'}
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
  return (
    <Card title="Cameras now" description="Whether each camera is connected and its footage is reaching the disk.">
      {body}
    </Card>
  );
}
