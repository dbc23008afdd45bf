// The signed-in screen's wall: pages of live tiles that take turns, kept
// going for days without anyone at the screen.
import { useEffect, useRef, useState } from 'preact/hooks';
import type { RecorderBackend } from '../core/backend';
import { ConsoleProvider, useConsoleAccess, useConsoleCameras, type CameraView } from '../core/state';
import type { ConsoleSession } from '../core/wasm';
import { StatusDot } from '../kit';
import { LiveVideo, type LiveState } from '../live/LiveVideo';
import { KioskMenu } from './KioskMenu';
import type { ScreenLink } from './link';
import { useMenuGestures } from './useLongPress';
import { useReachability, useSessionKeeper, useWakeLock } from './useWallUpkeep';
import { kioskPages, readKioskSettings, saveKioskSettings, type KioskPage } from './wallPlan';

export interface KioskWallProps {
  backend: RecorderBackend;
  session: ConsoleSession;
  link: Pick<ScreenLink, 'info'>;
  onLost: () => void;
  onUnpair: () => void;
}

export function KioskWall({ backend, session, ...rest }: KioskWallProps) {
  return (
    <ConsoleProvider backend={backend} session={session} screen>
      <Wall backend={backend} {...rest} />
    </ConsoleProvider>
  );
}

function Wall({ backend, link, onLost, onUnpair }: Omit<KioskWallProps, 'session'>) {
  const { cameras, camerasLoaded } = useConsoleCameras();
  const [settings, setSettings] = useState(readKioskSettings);
  const [menu, setMenu] = useState(false);
  const [fullScreen, setFullScreen] = useState(!!document.fullscreenElement);
  const [index, setIndex] = useState(0);
  useSessionKeeper(backend, onLost);
  const down = useReachability(link);
  useWakeLock();
  useMenuGestures(!menu, () => setMenu(true));

  const pages = kioskPages(
    settings.layout,
    cameras.map((c) => ({ id: c.id, offline: c.status === 'offline' })),
  );
  useEffect(() => {
    setIndex(0);
    if (pages.length < 2) return;
    const timer = setInterval(() => setIndex((i) => (i + 1) % pages.length), settings.cycleS * 1000);
    return () => clearInterval(timer);
  }, [pages.length, settings.cycleS, settings.layout]);

  useEffect(() => {
    const changed = () => setFullScreen(!!document.fullscreenElement);
    document.addEventListener('fullscreenchange', changed);
    return () => document.removeEventListener('fullscreenchange', changed);
  }, []);

  const page = pages[Math.min(index, pages.length - 1)] ?? { ids: [] };
  return (
    <div class="kiosk-wall">
      <WallPage page={page} cameras={cameras} />
      {camerasLoaded && cameras.length === 0 && (
        <div class="kiosk-centre kiosk-over">
          <h1>No cameras to show</h1>
          <p>The owner can choose this screen's cameras in Settings, Screens.</p>
        </div>
      )}
      {down && <p class="kiosk-banner">Cannot reach the recorder. Trying again.</p>}
      {!menu && <p class="kiosk-hint">Press and hold for 2 seconds for the menu.</p>}
      {menu && (
        <KioskMenu
          settings={settings}
          pageCount={pages.length}
          fullScreen={fullScreen}
          onSettings={(next) => {
            setSettings(next);
            saveKioskSettings(next);
          }}
          onFullScreen={(on) => {
            const asked = on ? document.documentElement.requestFullscreen?.() : document.exitFullscreen?.();
            void asked?.catch(() => {});
          }}
          onUnpair={onUnpair}
          onClose={() => setMenu(false)}
        />
      )}
    </div>
  );
}

function WallPage({ page, cameras }: { page: KioskPage; cameras: CameraView[] }) {
  const shown = page.ids.flatMap((id) => cameras.filter((c) => c.id === id));
  const side = page.grid ?? Math.max(1, Math.ceil(Math.sqrt(shown.length)));
  const cells = page.grid ? page.grid * page.grid : shown.length;
  const small = cells > 1;
  return (
    <div class="kiosk-grid" style={{ gridTemplateColumns: `repeat(${side}, 1fr)`, gridTemplateRows: `repeat(${Math.max(1, Math.ceil(cells / side))}, 1fr)` }}>
      {Array.from({ length: cells }, (_, i) =>
        shown[i] ? <WallTile key={shown[i].id} cam={shown[i]} small={small} /> : <div key={`empty-${i}`} class="kiosk-cell" />,
      )}
    </div>
  );
}

function WallTile({ cam, small }: { cam: CameraView; small: boolean }) {
  const { backend } = useConsoleAccess();
  const [state, setState] = useState<LiveState>('connecting');
  const played = useRef(false);
  // A low-resolution stream that fails before it ever played is given up for good.
  const [subFailed, setSubFailed] = useState(false);
  const sub = small && cam.hasSub && !subFailed;
  const path = sub ? `${cam.path}_sub` : cam.path;
  const onState = (next: LiveState) => {
    setState(next);
    if (next === 'playing') played.current = true;
    if (next === 'error' && sub && !played.current) setSubFailed(true);
  };
  const note = cam.status === 'offline' ? 'Camera offline' : state === 'error' ? 'Reconnecting' : null;
  return (
    <div class="kiosk-cell" data-camera={cam.id}>
      {cam.status !== 'offline' && (
        <LiveVideo key={path} backend={backend} url={backend.liveUrl(path)} path={path} cover={small} quiet backoff onState={onState} />
      )}
      {note && <span class="kiosk-note">{note}</span>}
      <span class="kiosk-chip">
        <StatusDot status={cam.status} /> {cam.name}
      </span>
    </div>
  );
}
