// The desktop top bar's clock.
import { useNow } from '../../core/loaders';
import { dayLabel, timeLabel } from '../../kit';
import './status.css';

export const CLOCK_MS = 1_000;

export function ConsoleClock() {
  const now = useNow(CLOCK_MS);
  return (
    <span class="console-clock">
      <span class="tabular">{timeLabel(now)}</span>
      <span class="console-day status-wide">{dayLabel(now)}</span>
    </span>
  );
}
