// The cameras as a table or as a grid of stills; either opens a camera's
// drawer.
import { CameraOff } from 'lucide-preact';
import { CameraThumb } from '../common';
import { checkedAddress } from '../core/address';
import { useSnapshot } from '../core/snapshots';
import type { CameraView } from '../core/state';
import { StatusDot } from '../kit';
import { classes } from '../kit/classes';
import { statusText } from './rules';

export interface CameraViewsProps {
  cameras: CameraView[];
  selected: string | null;
  onOpen: (id: string) => void;
}

const STILL_MS = 30_000;

export function CameraTable({ cameras, selected, onOpen }: CameraViewsProps) {
  return (
    <div class="table-scroll">
      <table class="table devices-table">
        <thead>
          <tr>
            <th>Camera</th>
            <th class="devices-wide">Address</th>
            <th class="devices-wide">Model</th>
            <th class="devices-wide">Resolution</th>
            <th class="devices-wide">Recording policy</th>
            <th>Status</th>
          </tr>
        </thead>
        <tbody>
          {cameras.map((c) => (
            <tr
              key={c.id}
              class={classes(c.id === selected && 'selected')}
              tabIndex={0}
              aria-label={`${c.name}, ${statusText(c.status)}. Open details`}
              onClick={() => onOpen(c.id)}
              onKeyDown={(e) => {
                // Only the row itself: keys in a control inside it are that control's.
                if (e.target !== e.currentTarget || (e.key !== 'Enter' && e.key !== ' ')) return;
                e.preventDefault();
                onOpen(c.id);
              }}
            >
              <td>
                <span class="devices-camera">
                  <CameraThumb cameraId={c.id} everyMs={STILL_MS} enabled={c.status !== 'offline'} />
                  <StatusDot status={c.status} />
                  <span class="devices-name">{c.name}</span>
                </span>
              </td>
              <td class="devices-wide mono">{c.host || '—'}</td>
              <td class="devices-wide">{c.model || c.manufacturer || '—'}</td>
              <td class="devices-wide">{c.resolution || '—'}</td>
              <td class="devices-wide">{c.group}</td>
              <td>
                {statusText(c.status)}
                {(c.lastError || c.clockNote) && <div class="devices-note">{c.lastError || c.clockNote}</div>}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

function GridCard({ camera: c, pressed, onOpen }: { camera: CameraView; pressed: boolean; onOpen: () => void }) {
  const still = useSnapshot(c.id, { everyMs: STILL_MS, enabled: c.status !== 'offline' });
  const detail = c.lastError || c.model || c.host;
  return (
    <button type="button" class="devices-tile" aria-pressed={pressed} onClick={onOpen}>
      <span class="devices-still">{still ? <img src={checkedAddress(still)} alt="" /> : <CameraOff size={24} aria-hidden="true" />}</span>
      <span class="devices-tile-name">
        <StatusDot status={c.status} />
        {c.name}
      </span>
      <span class="devices-tile-line" title={c.lastError || undefined}>
        {[statusText(c.status), detail].filter((x) => x).join(' · ')}
      </span>
    </button>
  );
}

export function CameraGrid({ cameras, selected, onOpen }: CameraViewsProps) {
  return (
    <div class="devices-grid">
      {cameras.map((c) => (
        <GridCard key={c.id} camera={c} pressed={c.id === selected} onOpen={() => onOpen(c.id)} />
      ))}
    </div>
  );
}
