// One page of the wall and its tiles: live video with its privacy covers,
// and, while the video cannot play, the tile's last own frame or the
// recorder's still, so a room never looks at a blank square.
import { useEffect, useRef, useState } from 'preact/hooks';
import { checkedAddress } from '../core/address';
import { useConsoleAccess, type CameraView } from '../core/state';
import { useSnapshot } from '../core/snapshots';
import { layoutGrid } from '../core/wasm';
import { Spinner, StatusDot } from '../kit';
import { classes } from '../kit/classes';
import { PrivacyCoverLayer, usePrivacyCovers } from '../common/live/covers/PrivacyCoverLayer';
import { LiveVideo, type LiveState } from '../common/live/LiveVideo';
import { FRAME_MAX_WIDTH, tilePicture, useCapturedFrame } from './tilePicture';
import type { KioskPage } from './wallPlan';

const STILL_EVERY_MS = 30_000;
// What the grid is laid out for until the box has been measured.
const UNMEASURED = { width: 1920, height: 1080 };

function useBoxSize(box: { current: HTMLElement | null }) {
  const [size, setSize] = useState(UNMEASURED);
  useEffect(() => {
    const element = box.current;
    if (!element) return;
    const measure = () =>
      setSize(element.clientWidth > 0 && element.clientHeight > 0 ? { width: element.clientWidth, height: element.clientHeight } : UNMEASURED);
    measure();
    if (typeof ResizeObserver !== 'function') return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [box]);
  return size;
}

export function WallPage({ page, cameras }: { page: KioskPage; cameras: CameraView[] }) {
  const box = useRef<HTMLDivElement>(null);
  const size = useBoxSize(box);
  const shown = page.ids.flatMap((id) => cameras.filter((c) => c.id === id));
  const { cols, rows } = page.grid
    ? { cols: page.grid, rows: page.grid }
    : layoutGrid(Math.max(1, shown.length), size.width, size.height);
  // A fixed grid keeps its empty cells, so every page of it looks the same.
  const cells = page.grid ? page.grid * page.grid : shown.length;
  const small = cells > 1;
  return (
    <div ref={box} class="kiosk-grid" style={{ gridTemplateColumns: `repeat(${cols}, 1fr)`, gridTemplateRows: `repeat(${rows}, 1fr)` }}>
      {Array.from({ length: cells }, (_, i) =>
        shown[i] ? <WallTile key={shown[i].id} cam={shown[i]} small={small} /> : <div key={`empty-${i}`} class="kiosk-cell" />,
      )}
    </div>
  );
}

function WallTile({ cam, small }: { cam: CameraView; small: boolean }) {
  const { backend } = useConsoleAccess();
  // Until the masks are known the picture stays covered, and no frame or still is shown.
  const covers = usePrivacyCovers();
  const cover = covers?.get(cam.id);
  const [state, setState] = useState<LiveState>('connecting');
  const [video, setVideo] = useState<HTMLVideoElement | null>(null);
  const played = useRef(false);
  // A low-resolution stream that fails before it ever played is given up for good.
  const [subFailed, setSubFailed] = useState(false);
  const [brokenStill, setBrokenStill] = useState<string | null>(null);
  const offline = cam.status === 'offline';
  const sub = small && cam.hasSub && !subFailed;
  const path = sub ? `${cam.path}_sub` : cam.path;
  const onState = (next: LiveState) => {
    setState(next);
    if (next === 'playing') played.current = true;
    if (next === 'error' && sub && !played.current) setSubFailed(true);
  };
  const frame = useCapturedFrame(offline || !covers ? null : video, state === 'playing', cover);
  const still = useSnapshot(cam.id, { width: FRAME_MAX_WIDTH, everyMs: STILL_EVERY_MS, enabled: !frame && !!covers });
  const { picture, note, spinner } = tilePicture({ offline, state, frame, still: still === brokenStill ? null : still });
  return (
    <div class="kiosk-cell" data-camera={cam.id}>
      {!offline && (
        <>
          <LiveVideo key={path} backend={backend} url={backend.liveUrl(path)} path={path} cover={small} quiet backoff onState={onState} videoRef={setVideo} />
          {/* A new stream brings a new video element, whose picture size the covers follow. */}
          <PrivacyCoverLayer key={path} cameraId={cam.id} cover={small} small={small} live />
        </>
      )}
      {picture && (
        <img
          class={classes('kiosk-picture', small && 'cover')}
          src={checkedAddress(picture)}
          alt=""
          onError={() => picture === still && setBrokenStill(still)}
        />
      )}
      {!picture && note && <span class="kiosk-cell-note">{note}</span>}
      {spinner && (
        <span class="kiosk-cell-note">
          <Spinner />
        </span>
      )}
      <span class="kiosk-chip">
        <StatusDot status={cam.status} /> {cam.name}
      </span>
      {picture && note && <span class="kiosk-note">{note}</span>}
    </div>
  );
}
