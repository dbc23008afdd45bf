// The phone top bar's compact status: the recorder when it is in trouble,
// else the cameras.
import { useConsoleCameras, useConsoleNavigation } from '../../core/state';
import { ToneDot } from './Dot';
import { indicator } from './summaries';
import { useHealthPoll } from './useHealthPoll';
import './status.css';

export function StatusIndicator() {
  const { cameras, camerasLoaded } = useConsoleCameras();
  const { go } = useConsoleNavigation();
  const health = useHealthPoll();
  const shown = indicator(health, cameras, camerasLoaded);
  if (!shown) return null;
  return (
    <button type="button" class="status-indicator" onClick={() => go(shown.to)}>
      <ToneDot tone={shown.tone} />
      {shown.text}
    </button>
  );
}
