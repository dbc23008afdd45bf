// The monitor window's wall, fetched only when the page opens as one.
import { useLazy } from '../kit/lazy';

const loadWall = () => import('./views/MonitorWall').then((m) => m.MonitorWall);

export function LazyMonitorWall() {
  const { value: MonitorWall } = useLazy(loadWall);
  return MonitorWall ? <MonitorWall /> : null;
}
