// One tab played: its cameras on one clock, the bar, the transport, the
// timeline with the shown cameras' events and stopped-recording markers,
// the events list, clip marks and "Go to a date and time". It is made anew
// whenever the tab or its driver changes.
import type { ComponentChildren } from 'preact';
import { useCallback, useMemo, useState } from 'preact/hooks';
import { Eye, EyeOff, FolderPlus, MoreHorizontal, Scissors, Timer } from 'lucide-preact';
import { playFrom } from '../core/eventTexts';
import { useConsoleAccess, useConsoleCameras, type CameraView } from '../core/state';
import { dateLabel, formatSpan, playbackSpeeds } from '../core/wasm';
import { Badge, Button, DropdownMenu, IconButton, dayLabel, shortTime, timeLabel, useToast } from '../kit';
import type { PendingAddition } from '../core/investigations/addCaseItem';
import { useEventFeed } from '../common/useEventFeed';
import { GoToTimeDialog } from './GoToTimeDialog';
import { PlaybackKeys } from '../common/playback/PlaybackKeys';
import { PlaybackTimeline, type TimelineTrack } from '../common/playback/timeline/PlaybackTimeline';
import {
  bothMarks,
  clipAction,
  EXPORT_MAX_MS,
  gapMarkers,
  INITIAL_SPAN_MS,
  INVESTIGATION_MAX_MS,
  markClip,
  nextEvent,
  nextMark,
  NO_MARKS,
  previousEvent,
  zoomIn,
  zoomOut,
  type ClipMarks,
  type EventPage,
} from '../common/playback/stageRules';
import { StageEventsPanel } from './StageEventsPanel';
import { StageTiles } from '../common/playback/StageTiles';
import { LiveButton, playToggle, SoundButton, stepBy, TransportBar } from '../common/playback/TransportBar';
import { usePlaybackController } from '../common/playback/usePlaybackController';
import { useStageEvents } from '../common/playback/useStageEvents';
import { usePrivacyCovers } from '../common/live/covers/PrivacyCoverLayer';
import { KEY_STEP_MS } from '../common/playback/PlaybackKeys';
import { PerCameraButton, StageDialogView, type ClipSource, type StageDialog } from './StageActions';

export interface PlaybackStageProps {
  cameras: readonly CameraView[];
  driverId: string | null;
  chosen: boolean;
  startMs: number | null;
  phone: boolean;
  /** The tab strip, or the phone's camera picker. */
  head: ComponentChildren;
  onPosition: (ms: number | null) => void;
  onDriver: (id: string | null) => void;
  onReorder: (ids: string[]) => void;
}

const sameDay = (a: number, b: number) => dateLabel(a) === dateLabel(b);

export function PlaybackStage({ cameras, driverId, chosen, startMs, phone, head, onPosition, onDriver, onReorder }: PlaybackStageProps) {
  const { backend, api, can } = useConsoleAccess();
  const { camera } = useConsoleCameras();
  const toast = useToast();
  const covers = usePrivacyCovers();
  const playing = useMemo(() => cameras.map((c) => ({ id: c.id, path: c.path })), [cameras.map((c) => `${c.id}:${c.path}`).join('|')]);
  const ids = playing.map((c) => c.id);
  const controller = usePlaybackController({ source: backend, cameras: playing, driverId, startMs, earliestMs: null, onPosition });
  const [spanMs, setSpanMs] = useState(INITIAL_SPAN_MS);
  const [eventsShown, setEventsShown] = useState(true);
  const [marks, setMarks] = useState<ClipMarks>(NO_MARKS);
  const [dialog, setDialog] = useState<StageDialog>(null);
  const [reloadSeq, setReloadSeq] = useState(0);
  const live = controller.mode === 'live';
  const pos = controller.pos;
  const now = controller.now;
  const events = useStageEvents(ids, pos, spanMs, reloadSeq);
  const feed = useEventFeed(ids.join(','), { page: 100 });
  const driver = cameras.find((c) => c.id === driverId) ?? null;
  const several = cameras.length > 1;

  const label = (ms: number) => (sameDay(ms, Date.now()) ? shortTime(ms) : `${dayLabel(ms)}, ${shortTime(ms)}`);
  const markers = useMemo(
    () =>
      gapMarkers({
        events,
        shown: ids,
        nowMs: now,
        stopped: (id) => camera(id)?.health?.recording_state === 'stopped',
        recordingAfter: (id, ms) => controller.covs.get(id)?.nextStartAfter(ms) ?? null,
        label,
      }),
    [events, ids.join(','), Math.floor(now / 60_000), controller.covs],
  );

  const tracks: TimelineTrack[] = cameras.map((c) => ({
    id: c.id,
    name: c.name,
    coverage: controller.covs.get(c.id),
    events: events.filter((e) => e.camera_id === c.id),
    strong: chosen && c.id === driverId,
    privacyRevision: covers?.get(c.id)?.privacy_revision ?? 0,
  }));

  const page: EventPage = useCallback((limit, before, after) => backend.events(ids.join(','), limit, before, after), [backend, ids.join(',')]);
  const findEvent = (which: 'previous' | 'next') => {
    const at = controller.positionNow();
    const search = which === 'previous' ? previousEvent : nextEvent;
    search(events, at, playFrom, page).then(
      (found) => (found === null ? toast(which === 'previous' ? 'No earlier event' : 'No later event') : controller.seek(found)),
      () => toast('Events could not be loaded', 'error'),
    );
  };

  const mark = (which: 'in' | 'out') => {
    if (controller.mode === 'live') return toast('Move the playhead to recorded footage to mark a clip');
    setMarks((m) => markClip(m, which, controller.positionNow()));
  };

  const exportFrom = (cam: CameraView) => {
    const check = clipAction<ClipSource>(marks, live, controller.positionNow(), {
      maxMs: EXPORT_MAX_MS,
      tooLong: `A clip can be at most ${formatSpan(EXPORT_MAX_MS)} long. Move the start or end mark.`,
      whileLive: 'Move the playhead to recorded footage to export a clip',
      range: (startMs, endMs) => ({ kind: 'range', cam, startMs, endMs }),
      moment: (atMs) => ({ kind: 'around', cam, atMs }),
    });
    if ('notice' in check) toast(check.notice, bothMarks(marks) ? 'error' : 'ok');
    else setDialog({ kind: 'export', source: check.open });
  };

  const addFrom = (cam: CameraView) => {
    const check = clipAction<PendingAddition>(marks, live, controller.positionNow(), {
      maxMs: INVESTIGATION_MAX_MS,
      tooLong: `A clip in an investigation can be at most ${formatSpan(INVESTIGATION_MAX_MS)} long. Move the start or end mark.`,
      whileLive: 'Move the playhead to recorded footage to add it to an investigation',
      range: (fromMs, toMs) => ({ kind: 'clip', cam, fromMs, toMs }),
      moment: (atMs) => ({ kind: 'snapshot', cam, atMs }),
    });
    if ('notice' in check) toast(check.notice, bothMarks(marks) ? 'error' : 'ok');
    else setDialog({ kind: 'add', addition: check.open });
  };

  const timelapseOf = (cam: CameraView) =>
    setDialog({
      kind: 'timelapse',
      cam,
      range: bothMarks(marks) ? { fromMs: marks.inMs, toMs: marks.outMs } : null,
      positionMs: live ? null : controller.positionNow(),
    });

  const zoom = (dir: 1 | -1) => setSpanMs((s) => (dir > 0 ? zoomIn(s) : zoomOut(s)));
  const actions = {
    previous: () => findEvent('previous'),
    next: () => findEvent('next'),
    goTo: () => setDialog({ kind: 'goto' }),
    mark: () => mark(nextMark(marks)),
    setSpan: setSpanMs,
    zoom,
  };

  const extraKey = (event: KeyboardEvent): boolean => {
    switch (event.key) {
      case '[':
        actions.previous();
        return true;
      case ']':
        if (!live) actions.next();
        return true;
      case 'g':
      case 'G':
        actions.goTo();
        return true;
      case 'i':
      case 'I':
        mark('in');
        return true;
      case 'o':
      case 'O':
        mark('out');
        return true;
      case '+':
      case '=':
        zoom(1);
        return true;
      case '-':
      case '_':
        zoom(-1);
        return true;
      default:
        return false;
    }
  };

  const closeExport = () => {
    setDialog(null);
    setReloadSeq((n) => n + 1);
    feed.reload();
  };

  const timeline = (
    <PlaybackTimeline
      tracks={tracks}
      positionMs={pos}
      nowMs={now}
      spanMs={spanMs}
      clip={marks}
      markers={markers}
      onSeek={controller.seek}
      onSpan={setSpanMs}
      stills={api}
    />
  );
  const tiles = <StageTiles ids={ids} controller={controller} driverId={driverId} chosen={chosen} onDriver={onDriver} onReorder={onReorder} />;
  const sound = !!driver?.hasAudio;
  const dialogs = (
    <>
      <PlaybackKeys controller={controller} dialogOpen={dialog !== null} extra={extraKey} />
      {dialog?.kind === 'goto' && <GoToTimeDialog positionMs={controller.positionNow()} onGo={controller.seek} onClose={() => setDialog(null)} />}
      {dialog?.kind !== 'goto' && <StageDialogView dialog={dialog} onClose={dialog?.kind === 'export' ? closeExport : () => setDialog(null)} />}
    </>
  );

  if (phone) {
    const { playing: isPlaying, toggle } = playToggle(controller);
    const cam = cameras[0];
    return (
      <div class="pb-stage phone">
        <div class="pb-bar">
          {head}
          <DropdownMenu
            items={[
              { label: 'Go to a date and time', onSelect: actions.goTo },
              { label: 'Previous event', onSelect: actions.previous },
              { label: 'Next event', onSelect: actions.next, disabled: live },
              ...(cam ? [{ label: 'Export a clip from here', onSelect: () => exportFrom(cam) }] : []),
              ...(cam && can('clip.create') ? [{ label: 'Make a time-lapse', onSelect: () => timelapseOf(cam) }] : []),
              ...(cam && can('case.write') ? [{ label: 'Add this frame to an investigation', onSelect: () => addFrom(cam) }] : []),
            ]}
            trigger={(props) => <IconButton icon={MoreHorizontal} label="More" {...props} />}
          />
        </div>
        <div class="pb-tiles">
          {tiles}
          {sound && <SoundButton controller={controller} />}
        </div>
        <div class="pb-phone-row">
          <button
            type="button"
            class="pb-clock"
            aria-label={`${timeLabel(pos)}, ${live ? 'live' : dayLabel(pos)}. Go to a date and time`}
            onClick={actions.goTo}
          >
            <strong>{timeLabel(pos)}</strong> <span class="muted">{live ? 'Now' : dayLabel(pos)}</span>
          </button>
          <DropdownMenu
            items={playbackSpeeds().map((speed) => ({
              label: `${speed}×${speed === (controller.view?.speed ?? 1) ? ' ✓' : ''}`,
              onSelect: () => controller.act((t) => t.setSpeed(speed)),
            }))}
            trigger={(props) => (
              <Button small disabled={live} aria-label="Playback speed" {...props}>
                {`${live ? 1 : (controller.view?.speed ?? 1)}×`}
              </Button>
            )}
          />
          <LiveButton controller={controller} />
        </div>
        {timeline}
        <div class="pb-phone-row">
          <Button small onClick={stepBy(controller, -KEY_STEP_MS)}>
            Back 10 seconds
          </Button>
          <Button small onClick={toggle}>
            {isPlaying ? 'Pause' : 'Play'}
          </Button>
          <Button small disabled={live} onClick={stepBy(controller, KEY_STEP_MS)}>
            Forward 10 seconds
          </Button>
        </div>
        <StageEventsPanel feed={feed} positionMs={pos} nowMs={now} several={false} phone onSeek={controller.seek} />
        {dialogs}
      </div>
    );
  }

  return (
    <div class="pb-stage">
      <div class="pb-bar">
        {head}
        <span class="pb-bar-tools">
          {chosen && driver && (
            <span title="The playhead follows this camera's footage and skips its gaps">
              <Badge tone="info">{`Driver: ${driver.name}`}</Badge>
              <Button small onClick={() => onDriver(null)}>
                Stop following one camera
              </Button>
            </span>
          )}
          {(marks.inMs !== null || marks.outMs !== null) && (
            <span>
              <Badge tone="info">
                {bothMarks(marks)
                  ? `Clip ${formatSpan(marks.outMs - marks.inMs)}`
                  : marks.inMs !== null
                    ? 'Start marked. Press O at the end'
                    : 'End marked. Press I at the start'}
              </Badge>
              <Button small onClick={() => setMarks(NO_MARKS)}>
                Clear clip marks
              </Button>
            </span>
          )}
          <PerCameraButton cameras={cameras} icon={Scissors} label="Export clip" header="Export a clip from" onPick={exportFrom} />
          {can('clip.create') && (
            <PerCameraButton
              cameras={cameras}
              icon={Timer}
              label="Time-lapse"
              title="Make a time-lapse of this camera's recording"
              header="Make a time-lapse of"
              onPick={timelapseOf}
            />
          )}
          {can('case.write') && (
            <PerCameraButton
              cameras={cameras}
              icon={FolderPlus}
              label="Add to investigation"
              title={
                bothMarks(marks)
                  ? 'Add the marked clip to an investigation'
                  : 'Add the frame on screen to an investigation. Mark a start and an end to add a clip.'
              }
              header={bothMarks(marks) ? 'Add the marked clip from' : 'Add the frame on screen from'}
              onPick={addFrom}
            />
          )}
          <Button small icon={eventsShown ? EyeOff : Eye} onClick={() => setEventsShown(!eventsShown)}>
            {eventsShown ? 'Hide events' : 'Show events'}
          </Button>
        </span>
      </div>
      <div class="pb-body">
        <div class="pb-main">
          <div class="pb-tiles">{tiles}</div>
          <TransportBar controller={controller} spanMs={spanMs} marks={marks} sound={sound} actions={actions} />
          {timeline}
        </div>
        {eventsShown && <StageEventsPanel feed={feed} positionMs={pos} nowMs={now} several={several} onSeek={controller.seek} />}
      </div>
      {dialogs}
    </div>
  );
}
