// The desktop top bar's camera summary; a click opens the devices.
import { useConsoleCameras, useConsoleNavigation } from '../../core/state';
import { ToneDot } from './Dot';
import { cameraSummary } from './summaries';
import './status.css';

export function CameraStatusPill() {
  const { cameras, camerasLoaded } = useConsoleCameras();
  const { go } = useConsoleNavigation();
  if (!camerasLoaded) return null;
  const { text, tone } = cameraSummary(cameras);
  return (
    <button type="button" class="status-pill status-wide" onClick={() => go('devices')}>
      <ToneDot tone={tone} />
      {text}
    </button>
  );
}
