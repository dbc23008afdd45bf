// The health screen's views over time: load history, camera health, the
// self-checks and the recorder's log, with the controls tests write through.
import { rfc3339, type Json } from '../http.js';
import { failure, ok, type Router } from '../router.js';
import type { SimState } from '../state.js';
import { writeLine, type SimLogLine } from '../fixtures/health_side.js';
import { seesCamera } from '../fixtures/users.js';

// Samples per answer, about what a recorder sends for a chart's width.
const SAMPLES = 360;
const MIN_STEP_S = 60;
const LEVEL_RANK: Record<string, number> = { debug: 0, trace: 0, info: 1, warn: 2, warning: 2, error: 3, err: 3, fatal: 3, panic: 3 };
/** A level word's rank, in any letter case; any other word (or none) ranks as info. */
const rankOf = (level: string | null | undefined) => LEVEL_RANK[(level ?? '').toLowerCase()] ?? 1;
const PAGE_MAX = 5_000;

function span(query: URLSearchParams): { from: number; to: number } | null {
  const from = Date.parse(query.get('from') ?? '');
  const to = Date.parse(query.get('to') ?? '');
  return Number.isNaN(from) || Number.isNaN(to) || to <= from ? null : { from, to };
}

/** Sample times over the range, leaving out the history's hole. */
function sampleTimes(state: SimState, from: number, to: number): { times: number[]; stepS: number } {
  const stepS = Math.max(MIN_STEP_S, Math.round((to - from) / 1000 / SAMPLES));
  const gap = state.healthSide.historyGap;
  const times: number[] = [];
  for (let t = to; t >= from; t -= stepS * 1000) {
    const at = (t - from) / (to - from);
    if (!gap || at < gap[0] || at >= gap[1]) times.unshift(t);
  }
  return { times, stepS };
}

const wave = (t: number, period: number, low: number, high: number) => low + ((Math.sin(t / period) + 1) / 2) * (high - low);

export default function healthHistory(r: Router): void {
  r.get('/v1/health/history', ({ state, req }) => {
    const range = span(req.query);
    if (!range) return failure(400, 'from and to must be times, from before to');
    const { times, stepS } = sampleTimes(state, range.from, range.to);
    const host = times.map((t) => ({
      t: rfc3339(t),
      cpu_pct: Number(wave(t, 3_600_000, 8, 40).toFixed(1)),
      proc_cpu_pct: Number(wave(t, 1_800_000, 2, 12).toFixed(1)),
      mem_used_bytes: Math.round(wave(t, 7_200_000, 3e9, 5e9)),
      proc_rss_bytes: Math.round(wave(t, 7_200_000, 4e8, 6e8)),
      rx_bps: Math.round(wave(t, 900_000, 8e5, 1.6e6)),
      tx_bps: Math.round(wave(t, 900_000, 1e5, 3e5)),
    }));
    const volumes = state.volumes.map((v) => ({
      volume_id: v.id,
      points: times.map((t) => ({ t: rfc3339(t), write_bps: Math.round(wave(t, 600_000, 5e5, 1.5e6)) })),
    }));
    return ok({ step_s: stepS, host, volumes });
  });

  r.get('/v1/health/cameras', ({ state, req, user }) => {
    const range = span(req.query);
    if (!range) return failure(400, 'from and to must be times, from before to');
    const { times } = sampleTimes(state, range.from, range.to);
    const cameras = state.cameras.filter((c) => seesCamera(user, c.id)).map((c, i) => {
      const online = c.health.rtsp_state === 'connected';
      const stopped = c.health.recording_state === 'stopped';
      const gapStart = range.to - (i + 1) * 1_800_000;
      return {
        camera_id: c.id,
        name: c.display_name ?? c.name,
        online,
        online_since: online ? rfc3339(range.to - (i + 2) * 3_600_000) : undefined,
        last_error: c.health.last_error || undefined,
        uptime_pct: online ? 99.2 - i : 61.5,
        bitrate_bps: online ? c.bitrate_bps + i * 50_000 : 0,
        frames_in_error: i * 3,
        packets_lost: i % 2 ? null : i * 12,
        points: times.map((t) => ({ t: rfc3339(t), online, bitrate_bps: online ? Math.round(wave(t, 600_000, 0.9, 1.2) * c.bitrate_bps) : 0 })),
        gaps: stopped
          ? [{ start: rfc3339(gapStart), end: null, seconds: Math.round((range.to - gapStart) / 1000), reason: 'nothing is being written' }]
          : [],
      };
    });
    return ok({ cameras });
  });

  r.get('/v1/diagnostics/checks', ({ state }) => ok({ checks: state.healthSide.checks }), 'recorder_config.manage');

  r.get('/v1/recorder/logs', ({ state, req }) => {
    const side = state.healthSide;
    const q = req.query;
    const after = q.has('after') ? Number(q.get('after')) : null;
    const limit = Math.min(PAGE_MAX, Math.max(1, Number(q.get('limit') ?? 1000) || 1000));
    const rank = rankOf(q.get('level') ?? 'debug');
    const text = (q.get('q') ?? '').toLowerCase();
    const matches = (l: SimLogLine) => rankOf(l.level) >= rank && (!text || l.text.toLowerCase().includes(text));
    // Without a cursor: the latest page; with one: the lines after it, oldest first. `next` is the last
    // line looked at, matching or not, so a reader never asks again about lines the filter passed over.
    if (after == null) {
      const lines = side.log.filter(matches).slice(-limit);
      return ok({ lines, next: side.lastSeq, oldest: side.log[0]?.seq ?? side.lastSeq + 1 });
    }
    const lines: SimLogLine[] = [];
    let next = side.log.length === 0 ? Math.max(after, side.lastSeq) : after;
    for (const line of side.log) {
      if (line.seq <= after) continue;
      if (lines.length === limit) break;
      next = line.seq;
      if (matches(line)) lines.push(line);
    }
    return ok({ lines, next, oldest: side.log[0]?.seq ?? side.lastSeq + 1 });
  }, 'recorder_config.manage');

  // {lines: [{level?, text}], count?, keep?}: writes lines (count copies numbered), or resizes the buffer.
  r.control('POST', '/__sim/logs', ({ state, body }) => {
    const side = state.healthSide;
    const changes = body ?? {};
    if (typeof changes.keep === 'number') side.logKeep = changes.keep;
    const lines = Array.isArray(changes.lines) ? (changes.lines as Json[]) : [];
    const count = typeof changes.count === 'number' ? changes.count : 1;
    for (let n = 0; n < count; n++) {
      for (const line of lines) {
        const text = String(line.text ?? '') + (count > 1 ? ` ${n + 1}` : '');
        writeLine(side, { t: rfc3339(Date.now()), level: String(line.level ?? 'info'), text });
      }
    }
    return ok({ last_seq: side.lastSeq, oldest: side.log[0]?.seq ?? null, kept: side.log.length });
  });

  // {checks?, history_gap?}: replaces the self-checks, or moves (null: removes) the load history's hole.
  r.control('POST', '/__sim/health', ({ state, body }) => {
    const changes = body ?? {};
    if (Array.isArray(changes.checks)) state.healthSide.checks = changes.checks as never;
    if (changes.history_gap !== undefined) state.healthSide.historyGap = changes.history_gap as [number, number] | null;
    return ok({ checks: state.healthSide.checks, history_gap: state.healthSide.historyGap });
  });
}
