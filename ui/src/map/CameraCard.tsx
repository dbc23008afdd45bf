// The small card of a chosen pin: the camera's still, its name and status,
// and the way to watch it live or play it back.
import { CameraOff, Play, Video, X } from 'lucide-preact';
import { checkedAddress } from '../core/address';
import { useConsoleNavigation, type CameraView } from '../core/state';
import { useSnapshot } from '../core/snapshots';
import { Button, IconButton, StatusBadge } from '../kit';
import { cardPlace } from './cardPlace';

/** How often the card's still is fetched again. */
const STILL_MS = 30_000;

export interface CameraCardProps {
  camera: CameraView;
  /** The pin's position in the map's box, in px. */
  at: { x: number; y: number };
  boxWidth: number;
  onClose: () => void;
}

export function CameraCard({ camera, at, boxWidth, onClose }: CameraCardProps) {
  const { openLive, openPlayback } = useConsoleNavigation();
  const offline = camera.status === 'offline';
  const still = useSnapshot(camera.id, { everyMs: STILL_MS, enabled: !offline });
  const place = cardPlace(at, boxWidth);
  return (
    <div
      class="map-card"
      role="dialog"
      aria-label={camera.name}
      style={{ left: `${place.left}px`, top: `${at.y}px`, transform: place.above ? 'translateY(calc(-100% - 18px))' : 'translateY(18px)' }}
      onClick={(event) => event.stopPropagation()}
      onPointerDown={(event) => event.stopPropagation()}
    >
      <div class="map-card-still">
        {still && !offline ? <img src={checkedAddress(still)} alt="" /> : <CameraOff size={22} aria-hidden="true" />}
        <IconButton icon={X} label="Close" small class="map-card-close" onClick={onClose} />
      </div>
      <div class="map-card-head">
        <strong class="map-card-name" title={camera.name}>
          {camera.name}
        </strong>
        <StatusBadge status={camera.status} />
      </div>
      <div class="map-card-actions">
        <Button small icon={Video} onClick={() => openLive(camera.id)}>
          View live
        </Button>
        <Button small icon={Play} onClick={() => openPlayback(camera.id, Date.now())}>
          Playback
        </Button>
      </div>
    </div>
  );
}
