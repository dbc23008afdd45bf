// One camera alone on the Live screen: its whole live picture, stepping to
// the previous or next camera, a still saved at the picture's own size, the
// way to its playback, its recent events and its details.
import { useRef, useState } from 'preact/hooks';
import { ArrowLeft, Camera, ChevronLeft, ChevronRight, FolderPlus, History, Maximize, MoreHorizontal, PanelRight } from 'lucide-preact';
import { useConsoleAccess, useConsoleNavigation, type CameraView } from '../../core/state';
import { Button, DropdownMenu, IconButton, SidePanel, StatusBadge, StatusDot, statusText, useErrorToast, useToast, type MenuItem } from '../../kit';
import { usePrivacyCovers } from '../../common/live/covers/PrivacyCoverLayer';
import { toggleFullScreen } from '../fullScreen';
import { LiveTile } from '../../common/live/LiveTile';
import { CameraDetails } from './CameraDetails';
import { swipeStep } from './focusRules';
import { PtzPad } from '../ptz/PtzPad';
import { TalkButton } from '../talk/TalkButton';
import { useTalkInfo } from '../talk/talkSupport';
import { ConversationSection, DoorbellButton } from '../doorbell/DoorbellButton';
import { useDoorbell } from '../doorbell/useDoorbell';
import { RecentEvents } from './RecentEvents';
import { AddMomentButton, LIVE_MOMENT_LAG_MS } from '../TileActions';
import { NO_PICTURE, saveStill } from './saveStill';
import './focus.css';

export interface CameraFocusProps {
  cam: CameraView;
  phone: boolean;
  onBack: () => void;
  /** Absent when there is no other camera to step to. */
  onStep?: (step: 1 | -1) => void;
  /** Start talking at once (the tile's "Talk through this camera"). */
  autoTalk?: boolean;
  onAutoTalkUsed?: () => void;
  /** Opens adding a moment of this camera to an investigation. */
  onAdd?: (cam: CameraView, atMs: number) => void;
}

export function CameraFocus({ cam, phone, onBack, onStep, autoTalk, onAutoTalkUsed, onAdd }: CameraFocusProps) {
  const { openPlayback } = useConsoleNavigation();
  const { can } = useConsoleAccess();
  const toast = useToast();
  const covers = usePrivacyCovers();
  const [detailsShown, setDetailsShown] = useState(true);
  const [sheet, setSheet] = useState(false);
  const video = useRef<HTMLVideoElement | null>(null);
  const box = useRef<HTMLDivElement>(null);
  const touch = useRef<{ x: number; y: number } | null>(null);
  const offline = cam.status === 'offline';
  const doorbell = useDoorbell(cam, useErrorToast());
  const talkInfo = useTalkInfo(cam);
  const speak = (
    <>
      <DoorbellButton cam={cam} doorbell={doorbell} talkSupported={!!talkInfo?.supported} />
      <TalkButton cam={cam} auto={autoTalk} onAutoUsed={onAutoTalkUsed} />
    </>
  );
  const ptz = cam.hasPtz && !offline && <PtzPad cameraId={cam.id} phone={phone} />;

  // A still is saved only with its covers: until the masks are known there is no picture to save.
  const still = () =>
    (covers ? saveStill(video.current, cam.path, covers.get(cam.id)) : Promise.resolve(NO_PICTURE)).then((error) => error && toast(error, 'error'));
  const playback = () => openPlayback(cam.id, Date.now());
  const full = () => box.current && toggleFullScreen(box.current);
  const picture = (
    <div
      class="focus-picture"
      ref={box}
      onTouchStart={(e) => {
        touch.current = e.touches.length === 1 ? { x: e.touches[0].clientX, y: e.touches[0].clientY } : null;
      }}
      onTouchEnd={(e) => {
        const start = touch.current;
        touch.current = null;
        const end = e.changedTouches[0];
        if (!phone || !start || !end || !onStep) return;
        const step = swipeStep(end.clientX - start.x, end.clientY - start.y);
        if (step !== 0) onStep(step);
      }}
    >
      <LiveTile key={cam.id} cam={cam} muted videoRef={(v) => (video.current = v)} />
    </div>
  );

  if (phone) {
    const more: MenuItem[] = [
      { label: 'Camera details', icon: PanelRight, onSelect: () => setSheet(true) },
      { label: 'Full screen', icon: Maximize, onSelect: full },
    ];
    if (onAdd && can('case.write')) {
      more.unshift({
        label: 'Add to an investigation',
        icon: FolderPlus,
        disabled: !cam.recording,
        onSelect: () => onAdd(cam, Date.now() - LIVE_MOMENT_LAG_MS),
      });
    }
    return (
      <div class="camera-focus phone">
        <div class="live-bar">
          <Button small variant="ghost" icon={ArrowLeft} onClick={onBack}>
            All cameras
          </Button>
          <span class="live-bar-title">
            <span class="focus-name" title={cam.name}>
              {cam.name}
            </span>
            <StatusDot status={cam.status} /> {statusText(cam.status)}
          </span>
          <DropdownMenu items={more} trigger={(props) => <IconButton icon={MoreHorizontal} label="More" {...props} />} />
        </div>
        {picture}
        <div class="focus-actions">
          {speak}
          <Button small icon={History} onClick={playback}>
            Playback
          </Button>
          <Button small icon={Camera} disabled={offline} onClick={still}>
            Snapshot
          </Button>
        </div>
        <ConversationSection doorbell={doorbell} />
        {ptz}
        <RecentEvents cameraId={cam.id} />
        {sheet && (
          <SidePanel title={cam.name} edge="bottom" onClose={() => setSheet(false)}>
            <CameraDetails cam={cam} brief />
          </SidePanel>
        )}
      </div>
    );
  }

  const detail = [cam.model, cam.resolution].filter(Boolean).join(' · ');
  return (
    <div class="camera-focus">
      <div class="live-bar">
        <Button small variant="ghost" icon={ArrowLeft} onClick={onBack}>
          All cameras
        </Button>
        <span class="live-bar-title">
          <span class="focus-name" title={cam.name}>
            {cam.name}
          </span>
          <StatusBadge status={cam.status} />
          {detail && (
            <span class="muted focus-detail" title={detail}>
              {detail}
            </span>
          )}
        </span>
        <span class="live-bar-tools">
          {speak}
          {onStep && <IconButton icon={ChevronLeft} label="Previous camera (←)" onClick={() => onStep(-1)} />}
          {onStep && <IconButton icon={ChevronRight} label="Next camera (→)" onClick={() => onStep(1)} />}
          <IconButton icon={Camera} label="Save a still image" disabled={offline} onClick={still} />
          <IconButton icon={History} label="Open in playback" onClick={playback} />
          {onAdd && can('case.write') && <AddMomentButton cam={cam} onAdd={onAdd} small={false} />}
          <IconButton icon={Maximize} label="Full screen" onClick={full} />
          <Button small icon={PanelRight} aria-pressed={detailsShown} onClick={() => setDetailsShown(!detailsShown)}>
            {detailsShown ? 'Hide details' : 'Show details'}
          </Button>
        </span>
      </div>
      <div class="focus-body">
        {picture}
        {(detailsShown || doorbell.info?.active) && (
          <aside class="focus-panel" aria-label="Camera details">
            <ConversationSection doorbell={doorbell} />
            {ptz}
            <RecentEvents cameraId={cam.id} />
            <CameraDetails cam={cam} />
          </aside>
        )}
      </div>
    </div>
  );
}
