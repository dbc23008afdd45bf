// The "Cameras" card: for each camera over the chosen range, its time online,
// bitrate with a trend line, drops, and its recording gaps.
import { Fragment } from 'preact';
import { useState } from 'preact/hooks';
import type { CameraGap, CameraHealthReport } from '../core/api';
import { useLoader } from '../core/loaders';
import { healthLoad, useHealthBackend } from '../core/state/healthBackend';
import { Card, EmptyState, ErrorNotice, Notice, Spinner } from '../kit';
import { classes } from '../kit/classes';
import { formatMetric } from './formatMetric';
import { gapTime, longDuration, shortDuration } from './healthTexts';
import { MetricChart } from './MetricChart';
import { rangeOf, rangeSpan } from './ranges';

const POLL_MS = 30_000;
// The newest gaps shown before "Show all".
const GAPS_SHOWN = 8;

export function CameraHealthPanel({ range }: { range: string }) {
  const backend = useHealthBackend();
  const loaded = useLoader(
    () => {
      const { fromMs, toMs } = rangeSpan(range, Date.now());
      return healthLoad(backend, (api) => api.cameras(fromMs, toMs)).then((data) => ({ data, fromMs, toMs }));
    },
    [backend, range],
    POLL_MS,
  );
  const label = rangeOf(range).label;
  const { data, error, reload } = loaded;
  return (
    <Card title="Cameras" description={`Over the last ${label}.`}>
      {!backend ? (
        <Notice>Not connected to a recorder.</Notice>
      ) : !data ? (
        error ? <ErrorNotice error={error} onRetry={reload} /> : <Spinner />
      ) : (
        <>
          <CameraHealthBody cameras={data.data.cameras ?? []} fromMs={data.fromMs} toMs={data.toMs} rangeLabel={label} />
          {error != null && <ErrorNotice error={error} onRetry={reload} />}
        </>
      )}
    </Card>
  );
}

interface BodyProps {
  cameras: CameraHealthReport[];
  fromMs: number;
  toMs: number;
  rangeLabel: string;
}

export function CameraHealthBody({ cameras, fromMs, toMs, rangeLabel }: BodyProps) {
  const [openGaps, setOpenGaps] = useState<string | null>(null);
  if (!cameras.length) return <EmptyState title="No cameras">Camera health appears here once a camera is added in the console.</EmptyState>;
  return (
    <>
      <div class="table-scroll">
        <table class="health-table">
          <thead>
            <tr>
              <th>Camera</th>
              <th>Online</th>
              <th>Bitrate</th>
              <th class="hide-phone">Drops</th>
              <th>Gaps</th>
            </tr>
          </thead>
          <tbody>
            {cameras.map((c) => (
              <Fragment key={c.camera_id}>
                <CameraRow c={c} fromMs={fromMs} toMs={toMs} open={openGaps === c.camera_id} onGaps={() => setOpenGaps(openGaps === c.camera_id ? null : c.camera_id)} />
                {openGaps === c.camera_id && (
                  <tr class="health-gap-row">
                    <td colSpan={5}>
                      <ul>
                        {(c.gaps ?? []).map((g, i) => (
                          <li key={i}>
                            {gapTime(Date.parse(g.start), toMs)} – {g.end ? gapTime(Date.parse(g.end), toMs) : 'now'} · {gapLength(g)} · {g.reason}
                          </li>
                        ))}
                      </ul>
                    </td>
                  </tr>
                )}
              </Fragment>
            ))}
          </tbody>
        </table>
      </div>
      <RecordingGaps cameras={cameras} now={toMs} rangeLabel={rangeLabel} />
    </>
  );
}

const gapLength = (g: CameraGap) => shortDuration(g.seconds) + (g.end == null ? ' so far' : '');

function drops(c: CameraHealthReport): [string, string] {
  const packets = c.packets_lost;
  const tip = `${c.frames_in_error} frames with errors, ` + (packets != null ? `${packets} packets lost` : 'packets lost not counted for this camera');
  if (c.frames_in_error + (packets ?? 0) === 0) return ['None', tip];
  const text = `${formatMetric(c.frames_in_error, 'count')} frames` + (packets != null ? ` · ${formatMetric(packets, 'count')} packets` : '');
  return [text, tip];
}

interface RowProps {
  c: CameraHealthReport;
  fromMs: number;
  toMs: number;
  open: boolean;
  onGaps: () => void;
}

function CameraRow({ c, fromMs, toMs, open, onGaps }: RowProps) {
  const since = c.online_since ? Date.parse(c.online_since) : NaN;
  const state = c.online ? (Number.isNaN(since) ? 'Online' : `Online for ${longDuration(toMs - since)}`) : c.last_error || 'Offline';
  const [dropText, dropTip] = drops(c);
  const gaps = c.gaps ?? [];
  const points = (c.points ?? []).map((p) => ({ t: Date.parse(p.t), v: p.online && typeof p.bitrate_bps === 'number' ? p.bitrate_bps : null }))
    .filter((p) => !Number.isNaN(p.t))
    .sort((a, b) => a.t - b.t);
  return (
    <tr>
      <td>
        <span class={classes('dot', c.online ? 'ok' : 'danger')} role="img" aria-label={c.online ? 'Online' : 'Offline'} /> {c.name}
        <div class="health-sub" title={c.last_error}>
          {state}
        </div>
      </td>
      <td>{c.uptime_pct == null ? '—' : formatMetric(c.uptime_pct, 'percent')}</td>
      <td class="health-bitrate">
        <span>{c.online ? formatMetric(c.bitrate_bps, 'bits_per_s') : '—'}</span>
        <MetricChart compact height={26} title={`${c.name}: bitrate`} unit="bits_per_s" fromMs={fromMs} toMs={toMs} series={[{ label: 'Bitrate', points }]} />
      </td>
      <td class="hide-phone" title={dropTip}>
        {dropText}
      </td>
      <td>
        {gaps.length ? (
          <button type="button" class="link" aria-expanded={open} onClick={onGaps}>
            {gaps.length} · {shortDuration(gaps.reduce((sum, g) => sum + g.seconds, 0))}
          </button>
        ) : (
          'None'
        )}
      </td>
    </tr>
  );
}

function RecordingGaps({ cameras, now, rangeLabel }: { cameras: CameraHealthReport[]; now: number; rangeLabel: string }) {
  const [all, setAll] = useState(false);
  const gaps = cameras
    .flatMap((c) => (c.gaps ?? []).map((g) => ({ ...g, name: c.name, at: Date.parse(g.start) })))
    .sort((a, b) => b.at - a.at);
  const shown = all ? gaps : gaps.slice(0, GAPS_SHOWN);
  return (
    <div class="health-gaps">
      <h3>Recording gaps</h3>
      {!gaps.length ? (
        <p>No gaps in the last {rangeLabel}: every camera recorded whenever it was meant to.</p>
      ) : (
        <ul>
          {shown.map((g, i) => (
            <li key={i}>
              {gapTime(g.at, now)} · {g.name} · {gapLength(g)} · {g.reason}
            </li>
          ))}
        </ul>
      )}
      {!all && gaps.length > GAPS_SHOWN && (
        <button type="button" class="link" onClick={() => setAll(true)}>
          Show all {gaps.length}
        </button>
      )}
    </div>
  );
}
