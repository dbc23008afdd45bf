// The investigation's player: its cameras side by side on one timeline that
// shows the folder's items, clip marks and snapshots handed to the folder,
// and stepping between the items.
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { Camera, Film, Image, X } from 'lucide-preact';
import type { Case, CaseItem } from '../core/api';
import { useConsoleAccess, useConsoleCameras, type CameraView } from '../core/state';
import { formatSpan } from '../core/wasm';
import { Button, DropdownMenu, EmptyState, IconButton, useToast } from '../kit';
import { usePrivacyCovers } from '../common/live/covers/PrivacyCoverLayer';
import { PlaybackKeys, PlaybackTimeline, usePlaybackController, type TimelineTrack } from '../common/playback/recorded';
import { StageTiles } from '../common/playback/StageTiles';
import { bothMarks, markClip, nextMark, NO_MARKS, zoomIn, zoomOut, type ClipMarks } from '../common/playback/stageRules';
import { useStageEvents } from '../common/playback/useStageEvents';
import type { ItemBody } from '../core/investigations/addCaseItem';
import {
  clipProblem,
  CLIP_LIMIT_MS,
  earliestPosition,
  EARLIER_MS,
  firstSpan,
  grownLayout,
  itemMarkers,
  SNAPSHOT_CHECK_MS,
  stepItem,
} from './playerRules';
import { PlayerTransport } from './PlayerTransport';
import { itemTimeLabel } from '../core/investigations/texts';

export type PlayerJump = (cameraId: string | null, atMs: number | null) => void;

export interface InvestigationPlayerProps {
  investigation: Case;
  items: CaseItem[];
  selected: string | null;
  canAdd: boolean;
  keysPaused: boolean;
  onAdd: (body: ItemBody) => void;
  /** Filled with the player's jump for the page. */
  jumpRef: { current: PlayerJump | null };
}

const iso = (ms: number) => new Date(ms).toISOString();

export function InvestigationPlayer({ investigation: c, items, selected, canAdd, keysPaused, onAdd, jumpRef }: InvestigationPlayerProps) {
  const { backend, api } = useConsoleAccess();
  const { cameras, camerasLoaded, camera } = useConsoleCameras();
  const toast = useToast();
  const covers = usePrivacyCovers();
  const seen = useRef(new Set(c.camera_ids));
  const [layout, setLayout] = useState<string[]>(() => [...new Set(c.camera_ids)]);
  const [startMs] = useState(() => {
    const start = c.window_start ? Date.parse(c.window_start) : NaN;
    return Number.isNaN(start) ? null : start;
  });
  const [sought, setSought] = useState<number | null>(null);
  const [marks, setMarks] = useState<ClipMarks>(NO_MARKS);
  const [spanMs, setSpanMs] = useState(() => firstSpan(c));
  const pendingStart = useRef<number | null>(startMs);

  useEffect(() => {
    setLayout((l) => grownLayout(l, seen.current, c.camera_ids));
    for (const id of c.camera_ids) seen.current.add(id);
  }, [c.camera_ids.join('\n')]);

  const shown = layout.map((id) => camera(id)).filter((cam): cam is CameraView => !!cam);
  const playing = useMemo(() => shown.map((cam) => ({ id: cam.id, path: cam.path })), [shown.map((s) => `${s.id}:${s.path}`).join('|')]);
  const ids = playing.map((p) => p.id);
  const earliest = earliestPosition(c, items, startMs, sought);
  const controller = usePlaybackController({ source: backend, cameras: playing, driverId: null, startMs, earliestMs: earliest });
  const live = controller.mode === 'live';
  const pos = controller.pos;
  const events = useStageEvents(ids, pos, spanMs, 0);

  const seek = (target: number) => {
    if (earliest === null || target < earliest) {
      controller.act((t) => t.setEarliest(target - EARLIER_MS));
      setSought((s) => (s === null ? target : Math.min(s, target)));
    }
    controller.seek(target);
  };

  // First show: the start of the time covered (or where a jump asked for), paused.
  const ready = controller.view !== null;
  useEffect(() => {
    if (!ready || pendingStart.current === null) return;
    const at = pendingStart.current;
    pendingStart.current = null;
    seek(at);
    controller.act((t, now) => t.setPlaying(false, now));
  }, [ready]);

  jumpRef.current = (cameraId, atMs) => {
    if (cameraId !== null) {
      seen.current.add(cameraId);
      setLayout((l) => (l.includes(cameraId) ? l : [...l, cameraId]));
    }
    if (atMs === null) return;
    if (!ready) pendingStart.current = atMs;
    else seek(atMs);
  };

  const markers = itemMarkers(items, selected, (id) => camera(id)?.name, (item) => itemTimeLabel(item, formatSpan));
  const tracks: TimelineTrack[] = shown.map((cam) => ({
    id: cam.id,
    name: cam.name,
    coverage: controller.covs.get(cam.id),
    events: events.filter((e) => e.camera_id === cam.id),
    strong: false,
    privacyRevision: covers?.get(cam.id)?.privacy_revision ?? 0,
  }));

  const step = (dir: -1 | 1) => {
    const to = stepItem(markers, controller.positionNow(), dir);
    if (to === null) toast(dir < 0 ? 'No earlier item in the folder' : 'No later item in the folder');
    else seek(to);
  };

  const mark = (which: 'in' | 'out') => {
    if (controller.mode === 'live') return toast('Move the playhead to recorded footage to mark a clip');
    setMarks((m) => markClip(m, which, controller.positionNow()));
  };

  const recorded = (cam: CameraView, from: number, to: number) => controller.covs.get(cam.id)?.recordedMs(from, to) ?? 0;

  const addClip = (cam: CameraView) => {
    const problem = clipProblem(marks, (from, to) => recorded(cam, from, to));
    if (problem === 'unmarked') return toast('Mark where the clip starts (I) and where it ends (O) first');
    if (problem === 'too-long') return toast(`A clip can be at most ${formatSpan(CLIP_LIMIT_MS)} long. Move the start or end mark.`, 'error');
    if (problem === 'no-footage') return toast(`${cam.name} has no recording between the marks`, 'error');
    if (!bothMarks(marks)) return;
    onAdd({ kind: 'clip', camera_id: cam.id, from: iso(marks.inMs), to: iso(marks.outMs) });
    setMarks(NO_MARKS);
  };

  const addSnapshot = (cam: CameraView) => {
    if (controller.mode === 'live') return toast('Move the playhead to recorded footage to take a snapshot');
    const at = controller.positionNow();
    if (recorded(cam, at, at + SNAPSHOT_CHECK_MS) === 0) return toast(`${cam.name} has no recording at this time`, 'error');
    onAdd({ kind: 'snapshot', camera_id: cam.id, from: iso(at) });
  };

  const zoom = (dir: 1 | -1) => setSpanMs((s) => (dir > 0 ? zoomIn(s) : zoomOut(s)));
  const windowStart = c.window_start ? Date.parse(c.window_start) : NaN;
  const restart = () => {
    setSpanMs(firstSpan(c));
    seek(windowStart);
  };

  // The player's own keys beside the shared playback keys; letters in either case.
  const keys: Record<string, () => void> = {
    '[': () => step(-1),
    ']': () => step(1),
    i: () => mark('in'),
    o: () => mark('out'),
    '+': () => zoom(1),
    '=': () => zoom(1),
    '-': () => zoom(-1),
    _: () => zoom(-1),
  };
  const extraKey = (event: KeyboardEvent): boolean => {
    const key = event.key.toLowerCase();
    const run = Object.hasOwn(keys, key) ? keys[key] : undefined;
    run?.();
    return !!run;
  };

  const others = cameras.filter((cam) => !layout.includes(cam.id));
  const cameraMenu = others.length > 0 && (
    <DropdownMenu
      header="Show another camera"
      trigger={(props) => (
        <Button small icon={Camera} {...props}>
          Camera
        </Button>
      )}
      items={others.map((cam) => ({
        label: cam.name,
        onSelect: () => {
          seen.current.add(cam.id);
          setLayout((l) => [...l, cam.id]);
        },
      }))}
    />
  );

  if (shown.length === 0) {
    return (
      <div class="investigation-player empty">
        {camerasLoaded && cameras.length === 0 ? (
          <EmptyState title="No cameras yet">Recordings appear here once a camera is added in Devices.</EmptyState>
        ) : (
          <EmptyState title="No cameras in this investigation yet">
            Choose a camera to look through its recordings here, or ask the assistant to find the footage. Cameras join the player as their
            footage is added to the folder.
            {cameraMenu && <div>{cameraMenu}</div>}
          </EmptyState>
        )}
      </div>
    );
  }

  const adder = (label: string, header: string, icon: typeof Film, run: (cam: CameraView) => void) =>
    shown.length === 1 ? (
      <Button small icon={icon} disabled={!canAdd} onClick={() => run(shown[0])}>
        {label}
      </Button>
    ) : (
      <DropdownMenu
        header={header}
        trigger={(props) => (
          <Button small icon={icon} disabled={!canAdd} {...props}>
            {label}
          </Button>
        )}
        items={shown.map((cam) => ({ label: cam.name, onSelect: () => run(cam) }))}
      />
    );

  return (
    <div class="investigation-player">
      <div class="player-bar">
        {cameraMenu}
        {adder('Add clip', 'Add the marked clip from', Film, addClip)}
        {adder('Add snapshot', 'Add this moment from', Image, addSnapshot)}
        {(marks.inMs !== null || marks.outMs !== null) && (
          <span class="badge neutral player-marks">
            {bothMarks(marks)
              ? `Clip ${formatSpan(marks.outMs - marks.inMs)}`
              : marks.inMs !== null
                ? 'Start marked. Press O at the end'
                : 'End marked. Press I at the start'}
            <IconButton small icon={X} label="Clear clip marks" onClick={() => setMarks(NO_MARKS)} />
          </span>
        )}
      </div>
      <div class="player-tiles">
        <StageTiles ids={ids} controller={controller} driverId={null} chosen={false} onReorder={(next) => setLayout(next)} />
      </div>
      <PlaybackTimeline
        tracks={tracks}
        positionMs={pos}
        nowMs={controller.now}
        spanMs={spanMs}
        clip={marks}
        markers={markers}
        onSeek={seek}
        onSpan={setSpanMs}
        stills={api}
      />
      <PlayerTransport
        controller={controller}
        spanMs={spanMs}
        marks={marks}
        canRestart={!Number.isNaN(windowStart)}
        onStep={step}
        onSeek={seek}
        onMark={() => mark(nextMark(marks))}
        onZoom={zoom}
        onRestart={restart}
      />
      <PlaybackKeys controller={controller} dialogOpen={keysPaused} extra={extraKey} />
    </div>
  );
}
