// The time strip under recorded video: a ruler, one track per camera with its
// recorded ranges and events, markers, the clip, the future shaded, and the
// playhead fixed at the centre. Dragging moves time under the playhead, a
// click jumps, the wheel and a pinch zoom; a still of the footage under the
// pointer shows above it.
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { checkedAddress } from '../../../core/address';
import { eventTitle } from '../../../core/eventTexts';
import { dateLabel, ruler } from '../../../core/wasm';
import type { ConsoleEvent, CoverageTimeline } from '../../../core/wasm';
import { timeLabel, usePhoneLayout } from '../../../kit';
import {
  DEFAULT_WIDTH,
  isDrag,
  pinchSpan,
  placeOf,
  releaseSeek,
  stillTime,
  stripLayout,
  stripWindow,
  wheelSpan,
  type StripWindow,
} from './geometry';
import { usePreview, type StillSource } from './usePreview';
import type { PreviewMode, StillTarget } from './TimelinePreview';
import './timeline.css';

export interface TimelineTrack {
  id: string;
  name: string;
  coverage: CoverageTimeline | null | undefined;
  events: readonly ConsoleEvent[];
  strong: boolean;
  privacyRevision: number;
}

export interface TimelineMarker {
  id: string;
  cameraId?: string | null;
  startMs: number;
  endMs?: number | null;
  label: string;
  kind?: string;
  current?: boolean;
}

export interface PlaybackTimelineProps {
  tracks: readonly TimelineTrack[];
  positionMs: number;
  nowMs: number;
  spanMs: number;
  clip?: { inMs: number | null; outMs: number | null };
  markers?: readonly TimelineMarker[];
  onSeek: (ms: number) => void;
  onSpan: (ms: number) => void;
  /** Where preview stills come from. */
  stills: StillSource;
}

// A hover that has not moved for this long shows only an exact still and asks for none.
export const HOLD_AFTER_MS = 4_000;
// The preview keeps this far inside the strip and above it.
const PREVIEW_INSET_PX = 8;
// Major ruler ticks are at least this far apart.
const MAJOR_TICK_PX = 120;

interface Drag {
  pointerId: number;
  startX: number;
  dx: number;
  row: number;
}

interface Hover {
  x: number;
  row: number;
  at: number;
}

export function PlaybackTimeline(props: PlaybackTimelineProps) {
  const { tracks, positionMs, nowMs, spanMs, clip, markers = [], onSeek, onSpan } = props;
  const strip = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(DEFAULT_WIDTH);
  const [drag, setDrag] = useState<Drag | null>(null);
  const [hover, setHover] = useState<Hover | null>(null);
  const pointers = useRef(new Map<number, { x: number; y: number }>());
  const pinch = useRef<{ distance: number; span: number } | null>(null);
  const [, setHeldTick] = useState(0);
  const phone = usePhoneLayout();

  useEffect(() => {
    const el = strip.current;
    if (!el || typeof ResizeObserver !== 'function') return;
    const observer = new ResizeObserver(() => el.clientWidth > 0 && setWidth(el.clientWidth));
    observer.observe(el);
    return () => observer.disconnect();
  }, []);

  const layout = stripLayout(tracks.length);
  const many = tracks.length > 1;
  const win = stripWindow(positionMs, nowMs, spanMs, width, drag?.dx ?? null);
  const moved = drag !== null && isDrag(drag.dx);

  // Ticks and ranges change only when the window moves by a whole pixel.
  const pixel = Math.floor(win.start / win.msPerPx);
  const coverageKey = tracks.map((t) => t.coverage);
  const ticks = useMemo(
    () => ruler(Math.round(win.start), Math.round(win.end), Math.max(2, Math.floor(width / MAJOR_TICK_PX))),
    [pixel, spanMs, width],
  );
  const ranges = useMemo(() => tracks.map((t) => t.coverage?.clip(win.start, win.end) ?? []), [pixel, spanMs, width, ...coverageKey]);

  const rowAt = (y: number) => Math.min(tracks.length - 1, Math.max(0, Math.floor((y - layout.ruler) / layout.row)));
  const local = (e: PointerEvent | WheelEvent) => {
    const rect = strip.current!.getBoundingClientRect();
    return { x: e.clientX - rect.left, y: e.clientY - rect.top };
  };

  const hoverMs = hover && !drag ? win.start + hover.x * win.msPerPx : null;
  const hoverCounts = hoverMs !== null && hoverMs <= nowMs;

  // The still wanted: the centre while dragging, else the hovered moment.
  let target: StillTarget | null = null;
  let mode: PreviewMode = 'rest';
  let targetTrack: TimelineTrack | undefined;
  if (moved) {
    targetTrack = tracks.find((t) => t.strong) ?? tracks[drag.row];
    mode = 'follow';
    target = stillFor(targetTrack, win.centre, win);
  } else if (hover && hoverCounts) {
    targetTrack = tracks[hover.row];
    mode = Date.now() - hover.at >= HOLD_AFTER_MS ? 'held' : 'rest';
    target = stillFor(targetTrack, hoverMs, win);
  }
  const shown = usePreview(props.stills, target, mode);

  useEffect(() => {
    if (!hover) return;
    const timer = setTimeout(() => setHeldTick((n) => n + 1), HOLD_AFTER_MS);
    return () => clearTimeout(timer);
  }, [hover?.at]);

  const onPointerDown = (e: PointerEvent) => {
    if (e.button !== 0) return;
    (e.currentTarget as Element).setPointerCapture?.(e.pointerId);
    const p = local(e);
    pointers.current.set(e.pointerId, p);
    if (pointers.current.size === 2) {
      pinch.current = { distance: spread(pointers.current), span: spanMs };
      setDrag(null);
    } else if (pointers.current.size === 1) {
      setDrag({ pointerId: e.pointerId, startX: p.x, dx: 0, row: rowAt(p.y) });
    }
  };

  const onPointerMove = (e: PointerEvent) => {
    const p = local(e);
    if (pointers.current.has(e.pointerId)) pointers.current.set(e.pointerId, p);
    if (pinch.current && pointers.current.size === 2) {
      onSpan(pinchSpan(pinch.current.span, pinch.current.distance, spread(pointers.current)));
    } else if (drag && drag.pointerId === e.pointerId) {
      setDrag({ ...drag, dx: p.x - drag.startX });
    } else if (!pinch.current) {
      setHover({ x: p.x, row: rowAt(p.y), at: Date.now() });
    }
  };

  const onPointerUp = (e: PointerEvent) => {
    pointers.current.delete(e.pointerId);
    if (pinch.current) {
      if (pointers.current.size === 0) pinch.current = null;
      return;
    }
    if (!drag || drag.pointerId !== e.pointerId) return;
    const p = local(e);
    onSeek(releaseSeek(positionMs, nowMs, spanMs, width, drag.startX, p.x));
    setDrag(null);
    const keepHover = !isDrag(p.x - drag.startX) || e.pointerType === 'mouse';
    setHover(keepHover ? { x: p.x, row: rowAt(p.y), at: Date.now() } : null);
  };

  const onPointerCancel = (e: PointerEvent) => {
    pointers.current.delete(e.pointerId);
    if (pointers.current.size === 0) pinch.current = null;
    setDrag(null);
  };

  const onWheel = (e: WheelEvent) => {
    e.preventDefault();
    onSpan(wheelSpan(spanMs, e.deltaY));
    if (hover) setHover({ ...hover, at: Date.now() });
  };

  const trackTop = (k: number) => layout.ruler + k * layout.row;
  const barOffset = (layout.row - layout.bar) / 2;
  const previewSize = phone ? { w: 208, h: 117 } : { w: 176, h: 99 };
  const previewX = moved ? width / 2 : (hover?.x ?? width / 2);
  const previewLeft = Math.min(width - PREVIEW_INSET_PX - previewSize.w, Math.max(PREVIEW_INSET_PX, previewX - previewSize.w / 2));
  const pct = (ms: number) => `${placeOf(ms, win)}%`;

  return (
    <div
      ref={strip}
      class={'timeline' + (drag ? ' dragging' : '') + (many ? ' many' : '')}
      style={{ height: `${layout.height}px` }}
      role="slider"
      tabIndex={0}
      aria-label="Playback position"
      aria-valuetext={`${dateLabel(win.centre)} ${timeLabel(win.centre)}`}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerUp}
      onPointerCancel={onPointerCancel}
      onPointerLeave={() => setHover(null)}
      onWheel={onWheel}
    >
      <div class="tl-ruler" style={{ height: `${layout.ruler}px` }}>
        {ticks.map((t) => (
          <div key={t.t_ms} class={t.major ? 'tl-tick major' : 'tl-tick'} style={{ left: pct(t.t_ms) }}>
            {t.major ? t.label : null}
          </div>
        ))}
      </div>
      <div class="tl-tracks" style={{ top: `${layout.ruler}px` }}>
        {tracks.map((track, k) => (
          <div
            key={track.id}
            class={track.strong ? 'tl-track strong' : 'tl-track'}
            style={{ top: `${k * layout.row + barOffset}px`, height: `${layout.bar}px` }}
          >
            {ranges[k]?.map((r) => (
              <div
                key={r.start_ms}
                class="tl-rec"
                style={{ left: pct(r.start_ms), width: `${((r.end_ms - r.start_ms) / spanMs) * 100}%` }}
              />
            ))}
            {track.events
              .filter((e) => e.occurred_at_ms >= win.start && e.occurred_at_ms <= win.end)
              .map((e) => (
                <div
                  key={e.id}
                  class={e.category === 'bookmark' ? 'tl-event bookmark' : 'tl-event'}
                  style={{ left: pct(e.occurred_at_ms) }}
                  title={`${eventTitle(e)}, ${timeLabel(e.occurred_at_ms)}`}
                />
              ))}
          </div>
        ))}
      </div>
      {markers.filter((m) => overlaps(m, win)).map((m) => {
        const row = m.cameraId ? tracks.findIndex((t) => t.id === m.cameraId) : -1;
        if (m.cameraId && row < 0) return null;
        const range = m.endMs != null && m.endMs > m.startMs;
        const grow = range ? 3 : 0;
        const top = (row >= 0 ? trackTop(row) : layout.ruler) - grow;
        const height = (row >= 0 ? layout.row : tracks.length * layout.row) + 2 * grow;
        const cls = ['tl-mark', range && 'range', m.current && 'current', m.kind].filter(Boolean).join(' ');
        return (
          <div
            key={m.id}
            class={cls}
            aria-label={m.label}
            title={m.label}
            style={{
              left: pct(m.startMs),
              width: range ? `${((m.endMs! - m.startMs) / spanMs) * 100}%` : undefined,
              top: `${top}px`,
              height: `${height}px`,
            }}
          />
        );
      })}
      {win.end > nowMs && <div class="tl-future" style={{ left: pct(Math.max(nowMs, win.start)), right: 0 }} />}
      {clip?.inMs != null && (
        <div
          class="tl-clip"
          style={{ left: pct(clip.inMs), width: clip.outMs != null ? `${((clip.outMs - clip.inMs) / spanMs) * 100}%` : '0' }}
        />
      )}
      {many &&
        layout.row >= 13 &&
        tracks.map((track, k) => (
          <div key={track.id} class="tl-name" title={track.name} style={{ top: `${trackTop(k)}px`, height: `${layout.row}px` }}>
            <span>{track.name}</span>
          </div>
        ))}
      {hover && hoverCounts && hoverMs !== null && (
        <div class="tl-hover" style={{ left: `${hover.x}px` }}>
          {(many ? `${tracks[hover.row]?.name ?? ''} · ` : '') + timeLabel(hoverMs)}
        </div>
      )}
      {shown && (
        <div
          class={shown.stale ? 'tl-preview stale' : 'tl-preview'}
          style={{
            left: `${previewLeft}px`,
            bottom: `${layout.height + PREVIEW_INSET_PX}px`,
            width: `${previewSize.w}px`,
            height: `${previewSize.h}px`,
          }}
        >
          <img src={checkedAddress(shown.url)} alt="" />
          {moved && many && targetTrack && <span class="tl-preview-name">{targetTrack.name}</span>}
        </div>
      )}
      <div class="tl-playhead">
        <span>{timeLabel(win.centre)}</span>
      </div>
    </div>
  );
}

function stillFor(track: TimelineTrack | undefined, atMs: number, win: StripWindow): StillTarget | null {
  if (!track) return null;
  const at = stillTime(track.coverage, atMs, win.msPerPx);
  return at === null ? null : { cameraId: track.id, atMs: at, mask: track.privacyRevision };
}

function overlaps(m: TimelineMarker, win: StripWindow): boolean {
  const end = m.endMs != null && m.endMs > m.startMs ? m.endMs : m.startMs;
  return m.startMs <= win.end && end >= win.start;
}

function spread(pointers: Map<number, { x: number; y: number }>): number {
  const [a, b] = [...pointers.values()];
  return Math.hypot(a.x - b.x, a.y - b.y);
}
