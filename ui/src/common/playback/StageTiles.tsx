// The stage's camera grid: the driver's video steered by the controller, and
// a recorded tile for every other camera, each showing live video while the
// clock is live.
import { Crosshair } from 'lucide-preact';
import { useConsoleAccess } from '../../core/state';
import type { CameraView } from '../../core/state';
import { Button, IconButton, Spinner } from '../../kit';
import { LiveGrid } from '../live/LiveGrid';
import { LiveTile } from '../live/LiveTile';
import { PrivacyCoverLayer } from '../live/covers/PrivacyCoverLayer';
import { ZoomStage } from '../live/ZoomStage';
import { RecordedTile } from './RecordedTile';
import type { PlaybackController } from './usePlaybackController';
import './playback.css';

export interface StageTilesProps {
  ids: readonly string[];
  controller: PlaybackController;
  driverId: string | null;
  chosen: boolean;
  onDriver?: (id: string | null) => void;
  onReorder?: (ids: string[]) => void;
}

function DriverTile({ cam, controller, small }: { cam: CameraView; controller: PlaybackController; small: boolean }) {
  const { mode, view, failed, muted } = controller;
  return (
    <div class={small ? 'recorded-tile small' : 'recorded-tile'}>
      <ZoomStage>
        <video ref={controller.videoRef} class="rt-video" muted={muted} playsInline hidden={mode !== 'recorded'} />
        {mode === 'recorded' && <PrivacyCoverLayer cameraId={cam.id} small={small} />}
      </ZoomStage>
      {mode === 'live' && <LiveTile cam={cam} small={small} muted={muted} />}
      {mode === 'live' && <span class="rt-live-chip">LIVE</span>}
      {mode === 'gap' && (
        <p class="rt-note">
          <span>No recording at this time</span>{' '}
          <span class="muted">Playback continues at the next recording.</span>
        </p>
      )}
      {mode === 'recorded' && failed && (
        <p class="rt-note">
          This footage could not be played.
          <Button small onClick={controller.retry}>
            Try again
          </Button>
        </p>
      )}
      {mode === 'recorded' && !failed && view?.buffering && (
        <p class="rt-note">
          <Spinner /> Loading
        </p>
      )}
    </div>
  );
}

export function StageTiles({ ids, controller, driverId, chosen, onDriver, onReorder }: StageTilesProps) {
  const several = ids.length > 1;
  return (
    <LiveGrid
      ids={ids}
      onChange={onReorder}
      render={(cam, small) =>
        cam.id === driverId ? (
          <DriverTile cam={cam} controller={controller} small={small} />
        ) : (
          <StageRecordedTile cam={cam} controller={controller} small={small} />
        )
      }
      label={several ? (cam) => (chosen && cam.id === driverId ? `${cam.name} · driver` : cam.name) : undefined}
      actions={
        several && onDriver
          ? (cam) => {
              const on = chosen && cam.id === driverId;
              return (
                <IconButton
                  icon={Crosshair}
                  small
                  on={on}
                  label={on ? `Stop following ${cam.name}` : `Make ${cam.name} the driver`}
                  onClick={() => onDriver(on ? null : cam.id)}
                />
              );
            }
          : undefined
      }
    />
  );
}

function StageRecordedTile({ cam, controller, small }: { cam: CameraView; controller: PlaybackController; small: boolean }) {
  const { backend: source } = useConsoleAccess();
  return (
    <RecordedTile
      camera={{ id: cam.id, path: cam.path }}
      view={controller.view}
      seekSeq={controller.seekSeq}
      small={small}
      coverage={controller.covs.get(cam.id)}
      coverageFailed={controller.coverageFailed.has(cam.id)}
      onRetryCoverage={controller.retryCoverage}
      source={source}
      onReport={controller.onReport}
      live={<LiveTile cam={cam} small={small} cover={small} muted />}
      covers={<PrivacyCoverLayer cameraId={cam.id} small={small} />}
    />
  );
}
