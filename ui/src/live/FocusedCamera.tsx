// One camera alone in place of the grid, until the user goes back.
import { ArrowLeft, History } from 'lucide-preact';
import { useConsoleNavigation, type CameraView } from '../core/state';
import { Button } from '../kit';
import { LiveTile } from './LiveTile';

export function FocusedCamera({ cam }: { cam: CameraView }) {
  const { setLiveFocus, openPlayback } = useConsoleNavigation();
  return (
    <div class="focused-camera">
      <div class="live-bar">
        <Button small icon={ArrowLeft} onClick={() => setLiveFocus(null)}>
          All cameras
        </Button>
        <span class="live-bar-title">{cam.name}</span>
        <Button small icon={History} onClick={() => openPlayback(cam.id, Date.now())}>
          Open in playback
        </Button>
      </div>
      <div class="focused-stage">
        <LiveTile cam={cam} />
      </div>
    </div>
  );
}
