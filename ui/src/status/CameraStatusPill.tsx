// The desktop top bar's camera summary; a click opens the devices.
import { useConsole } from '../core/state';
import { ToneDot } from './Dot';
import { cameraSummary } from './summaries';
import './status.css';

export function CameraStatusPill() {
  const { cameras, camerasLoaded, go } = useConsole();
  if (!camerasLoaded) return null;
  const { text, tone } = cameraSummary(cameras);
  return (
    <button type="button" class="status-pill wide-only" onClick={() => go('devices')}>
      <ToneDot tone={tone} />
      {text}
    </button>
  );
}
