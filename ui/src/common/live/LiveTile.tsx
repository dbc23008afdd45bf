// One camera's live picture as the grids show it: zoomable video with its
// privacy covers, or a note for a camera that is offline.
import { memo } from 'preact/compat';
import { useEffect, useState } from 'preact/hooks';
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

/**
 * What a tile shows of its camera. The camera list is read again every few
 * seconds and every camera comes back as a new object; a tile whose camera
 * still reads the same here is left alone, so a wall of pictures is not
 * drawn again for nothing while it plays.
 */
function sameTile(a: LiveTileProps, b: LiveTileProps): boolean {
  const x = a.cam;
  const y = b.cam;
  return (
    x.id === y.id &&
    x.path === y.path &&
    x.hasSub === y.hasSub &&
    x.status === y.status &&
    x.lastError === y.lastError &&
    x.streamsPending === y.streamsPending &&
    a.small === b.small &&
    a.cover === b.cover &&
    a.muted === b.muted &&
    a.videoRef === b.videoRef &&
    a.inert === b.inert
  );
}

export const LiveTile = memo(LiveTilePicture, sameTile);

/** A camera that has not said in this long whether it has a low-resolution stream is shown from its full one. */
export const STREAMS_WAIT_MS = 3_000;

/** `waiting`, until it has lasted `ms`: a recorder that never answers holds no picture back for good. */
function useWaitAtMost(waiting: boolean, ms: number): boolean {
  const [over, setOver] = useState(false);
  useEffect(() => {
    if (!waiting) return;
    const timer = setTimeout(() => setOver(true), ms);
    return () => clearTimeout(timer);
  }, [waiting, ms]);
  return waiting && !over;
}

function LiveTilePicture({ cam, small = false, cover = false, muted, videoRef, inert }: LiveTileProps) {
  const { backend } = useConsoleAccess();
  // A small picture starts once it knows whether the camera has a low-resolution stream, rather than
  // start the full one and then start again.
  const hold = useWaitAtMost(small && !!cam.streamsPending, STREAMS_WAIT_MS);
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
      <LiveVideo backend={backend} url={backend.liveUrl(path)} path={path} cover={cover} muted={muted} videoRef={videoRef} hold={hold} />
      <PrivacyCoverLayer cameraId={cam.id} cover={cover} small={small} live />
    </ZoomStage>
  );
}
