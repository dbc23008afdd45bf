// The screen of a monitor window: a black wall of live pictures, driven by
// what its address says and by "show" messages from the Live screen.
import { useEffect, useState } from 'preact/hooks';
import { Maximize } from 'lucide-preact';
import { useConsoleAccount, useConsoleCameras } from '../../core/state';
import { Button, EmptyState, Spinner } from '../../kit';
import { isTypingTarget } from '../../kit/keys';
import { LiveGrid } from '../../common/live/LiveGrid';
import { LiveTile } from '../../common/live/LiveTile';
import { toggleFullScreen } from '../fullScreen';
import '../live.css';
import { useMonitorChannel, useTour } from '../../common/live/views/hooks';
import { readWallHash, wallHash, type MonitorContent, type WallAddress } from '../../common/live/views/monitorProtocol';

export function MonitorWall() {
  const { cameras, camerasLoaded } = useConsoleCameras();
  const { siteName, prefsStatus } = useConsoleAccount();
  const [address, setAddress] = useState<WallAddress>(() => readWallHash(location.hash));
  const { n, content } = address;

  useEffect(() => {
    const onHash = () => setAddress(readWallHash(location.hash));
    window.addEventListener('hashchange', onHash);
    return () => window.removeEventListener('hashchange', onHash);
  }, []);
  useMonitorChannel(n, (next: MonitorContent) => {
    history.replaceState(history.state, '', wallHash(n, next));
    setAddress({ n, content: next });
  });

  const tour = useTour(content?.kind === 'tour' ? content.tourId : null);
  const ids = content?.kind === 'cameras' ? content.ids : (tour?.ids ?? []);
  const title = content?.kind === 'tour' ? (tour ? `${tour.tour.name} · ${tour.title}` : '') : (content?.title ?? '');

  useEffect(() => {
    document.title = [`Monitor ${n}`, title, siteName].filter((part) => part !== '').join(' · ');
  }, [n, title, siteName]);
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (isTypingTarget(event) || (event.key !== 'f' && event.key !== 'F')) return;
      toggleFullScreen();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  const known = ids.filter((id) => cameras.some((c) => c.id === id));
  // A tour is looked up in the saved tours: until they are read, it is neither there nor gone.
  const waiting = content?.kind === 'tour' && prefsStatus !== 'ready';
  const nothing = camerasLoaded && known.length === 0;
  return (
    <div class="monitor-wall">
      <div class="monitor-bar" tabIndex={0}>
        <span class="monitor-title">
          {`Monitor ${n}`}
          {title && ` · ${title}`}
          {tour && tour.steps > 1 && ` · ${tour.step + 1} of ${tour.steps}`}
        </span>
        <Button small icon={Maximize} onClick={() => toggleFullScreen()}>
          Full screen (F)
        </Button>
      </div>
      {waiting ? (
        <div class="monitor-waiting">
          <Spinner />
        </div>
      ) : nothing ? (
        <EmptyState title={content?.kind === 'tour' && !tour ? 'This tour no longer exists.' : 'Nothing to show yet.'}>
          {`In the console, open Live and choose Monitors, Send to monitor ${n}.`}
        </EmptyState>
      ) : (
        <LiveGrid ids={known} render={(cam, small) => <LiveTile cam={cam} small={small} cover={small} />} />
      )}
    </div>
  );
}
