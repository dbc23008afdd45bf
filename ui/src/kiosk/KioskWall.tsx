// The signed-in screen's wall: pages of live tiles that take turns, or a
// saved view or tour of the account it signed in as, kept going for days
// without anyone at the screen.
import { useEffect, useState } from 'preact/hooks';
import type { RecorderBackend } from '../core/backend';
import { ConsoleProvider, useConsoleCameras } from '../core/state';
import type { ConsoleSession } from '../core/wasm';
import { useTour, useViews } from '../common/live/views/hooks';
import { chooseFullScreen, useFullScreenState } from './fullScreen';
import { KioskMenu } from './KioskMenu';
import type { ScreenLink } from './link';
import { useMenuGestures } from './useLongPress';
import { useReachability, useSessionKeeper } from './useWallUpkeep';
import { WallPage } from './WallTile';
import { effectiveLayout, kioskPages, readKioskSettings, saveKioskSettings, tourOf } from './wallPlan';

const MENU_HINT_MS = 10_000;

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

/** True for the first `ms` after the wall appears. */
function useFirstMoments(ms: number): boolean {
  const [fresh, setFresh] = useState(true);
  useEffect(() => {
    const timer = setTimeout(() => setFresh(false), ms);
    return () => clearTimeout(timer);
  }, []);
  return fresh;
}

/** The menu's hint while the wall is new, and the tap hint while full screen is wished for but not had. */
function Hint({ fresh, offerTap }: { fresh: boolean; offerTap: boolean }) {
  const text = [offerTap && 'Tap for full screen.', fresh && 'Press and hold for 2 seconds for the menu.'].filter(Boolean).join(' ');
  if (!text) return null;
  // Only the menu's hint alone fades; the tap hint stays until it is answered.
  return <p class={offerTap ? 'kiosk-hint' : 'kiosk-hint fading'}>{text}</p>;
}

function Wall({ backend, link, onLost, onUnpair }: Omit<KioskWallProps, 'session'>) {
  const { cameras, camerasLoaded } = useConsoleCameras();
  const { views, tours } = useViews();
  const [settings, setSettings] = useState(readKioskSettings);
  const [menu, setMenu] = useState(false);
  const [index, setIndex] = useState(0);
  const fullScreen = useFullScreenState();
  const fresh = useFirstMoments(MENU_HINT_MS);
  useSessionKeeper(backend, onLost);
  const down = useReachability(link);
  useMenuGestures(!menu, () => setMenu(true));

  const layout = effectiveLayout(settings.layout, views, tours);
  const tour = useTour(tourOf(layout, tours)?.id);
  // A tour's steps keep their own time; the wall shows its current one.
  const pages = tour
    ? [{ ids: tour.ids }]
    : kioskPages(
        layout,
        cameras.map((c) => ({ id: c.id, offline: c.status === 'offline' })),
        views,
      );
  useEffect(() => {
    setIndex(0);
    if (pages.length < 2) return;
    const timer = setInterval(() => setIndex((i) => (i + 1) % pages.length), settings.cycleS * 1000);
    return () => clearInterval(timer);
  }, [pages.length, settings.cycleS, layout]);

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
      {!menu && <Hint fresh={fresh} offerTap={fullScreen.offerTap} />}
      {menu && (
        <KioskMenu
          settings={settings}
          layout={layout}
          views={views}
          tours={tours}
          pageCount={pages.length}
          tourDwellS={tour?.tour.dwell_s ?? null}
          fullScreen={fullScreen.full}
          onSettings={(next) => {
            setSettings(next);
            saveKioskSettings(next);
          }}
          onFullScreen={chooseFullScreen}
          onUnpair={onUnpair}
          onClose={() => setMenu(false)}
        />
      )}
    </div>
  );
}
