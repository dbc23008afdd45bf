// The status bar along the bottom of the desktop layout: the recorder's
// state, its storage, its load, unread alerts and its version.
import { useLoader } from '../../core/loaders';
import { useConsoleAccess, useConsoleEvents, useConsoleNavigation } from '../../core/state';
import { formatBitrate, formatBytes } from '../../core/wasm';
import { ToneDot } from './Dot';
import { recorderState, storageText, unreadText } from './summaries';
import { useHealthPoll } from './useHealthPoll';
import './status.css';

export const VOLUMES_MS = 60_000;

const percent = (value: number | null) => Math.round(value ?? 0);

export function StatusBar() {
  const { api } = useConsoleAccess();
  const { go, setAlertsOpen } = useConsoleNavigation();
  const { unread } = useConsoleEvents();
  const health = useHealthPoll();
  const volumes = useLoader(() => api.volumes(), [api], VOLUMES_MS);
  const info = useLoader(() => api.systemInfo(), [api]);
  const state = recorderState(health);
  const storage = storageText(volumes.data ?? [], formatBytes);
  const load = health.data;
  const version = info.data?.version || null;

  return (
    <footer class="status-bar" aria-label="Recorder status">
      <button type="button" class="status-item" onClick={() => go('health')}>
        <ToneDot tone={state.tone} />
        {state.text}
      </button>
      {storage && (
        <button type="button" class="status-item status-wide" onClick={() => go('storage')}>
          {storage}
        </button>
      )}
      {load && (
        <span class="status-load status-wide tabular">
          <span>CPU {percent(load.cpu_pct)}%</span>
          <span>Memory {percent(load.mem_pct)}%</span>
          <span>Network in {formatBitrate((load.bandwidth.rx_bps ?? 0) * 8)}</span>
        </span>
      )}
      <span class="status-fill" />
      {unread > 0 && (
        <button type="button" class="status-item" onClick={() => setAlertsOpen(true)}>
          {unreadText(unread)}
        </button>
      )}
      {version !== null && <span class="status-version">Version {version}</span>}
    </footer>
  );
}
