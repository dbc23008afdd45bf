// One camera's live picture as the grids show it: zoomable video with its
// privacy covers, or a note for a camera that is offline.
import { CameraOff } from 'lucide-preact';
import { useConsoleAccess, type CameraView } from '../../core/state';
import { PrivacyCoverLayer } from './covers/PrivacyCoverLayer';
import { LiveVideo } from './LiveVideo';
import { ZoomStage } from './ZoomStage';
import './video.css';

export interface LiveTileProps {
  cam: CameraView;
  small?: boolean;
  cover?: boolean;
  muted?: boolean;
  videoRef?: (video: HTMLVideoElement | null) => void;
  /** The zoom box takes no pointer events (the phone's camera cards). */
  inert?: boolean;
}

/** Small tiles ask for the low-resolution stream when the camera has one. */
export function tilePath(cam: Pick<CameraView, 'path' | 'hasSub'>, small: boolean): string {
  return small && cam.hasSub ? `${cam.path}_sub` : cam.path;
}

export function LiveTile({ cam, small = false, cover = false, muted, videoRef, inert }: LiveTileProps) {
  const { backend } = useConsoleAccess();
  if (cam.status === 'offline') {
    return (
      <div class="tile-note">
        <CameraOff size={small ? 18 : 22} aria-hidden="true" />
        <span>Camera offline</span>
        {!small && cam.lastError && <span class="tile-note-error">{cam.lastError}</span>}
      </div>
    );
  }
  const path = tilePath(cam, small);
  return (
    <ZoomStage inert={inert}>
      <LiveVideo backend={backend} url={backend.liveUrl(path)} path={path} cover={cover} muted={muted} videoRef={videoRef} />
      <PrivacyCoverLayer cameraId={cam.id} cover={cover} small={small} live />
    </ZoomStage>
  );
}
