// The side panel of placement mode: cameras not yet on this map or plan (drag
// them on, or choose one and click where it belongs) and the ones placed.
import { X } from 'lucide-preact';
import type { CameraView } from '../core/state';
import { Button, IconButton, StatusDot } from '../kit';
import { startCameraDrag } from './dragData';

export interface PlacementPanelProps {
  /** "map" or "plan", as the panel's sentences name the surface. */
  surface: 'map' | 'plan';
  loaded: boolean;
  unplaced: CameraView[];
  placed: CameraView[];
  armed: string | null;
  onArm: (id: string | null) => void;
  onShow: (id: string) => void;
  onRemove: (id: string) => void;
  onFinish: () => void;
}

export function PlacementPanel({ surface, loaded, unplaced, placed, armed, onArm, onShow, onRemove, onFinish }: PlacementPanelProps) {
  return (
    <aside class="map-panel" aria-label="Place cameras">
      <header class="map-panel-head">
        <h2>Place cameras</h2>
        <IconButton icon={X} label="Finish editing" onClick={onFinish} />
      </header>
      <p class="map-panel-note">
        Drag a camera onto the {surface}, or choose one and then click where it belongs. Drag a pin to move it.
      </p>
      <section class="map-panel-group" aria-label="Not placed">
        <h3>
          Not placed <span class="count-badge">{unplaced.length}</span>
        </h3>
        {unplaced.length === 0 && <p class="map-panel-empty">{loaded ? `Every camera is on this ${surface}.` : 'Loading cameras'}</p>}
        {unplaced.map((camera) => (
          <button
            key={camera.id}
            type="button"
            class={`map-panel-row${armed === camera.id ? ' on' : ''}`}
            title={`Place ${camera.name}`}
            aria-pressed={armed === camera.id}
            draggable
            onDragStart={(event) => {
              onArm(null);
              startCameraDrag(event, camera.id, camera.name);
            }}
            onClick={() => onArm(armed === camera.id ? null : camera.id)}
          >
            <StatusDot status={camera.status} />
            <span>{camera.name}</span>
          </button>
        ))}
      </section>
      <section class="map-panel-group" aria-label="Placed">
        <h3>
          Placed <span class="count-badge">{placed.length}</span>
        </h3>
        {placed.length === 0 && <p class="map-panel-empty">Nothing placed yet.</p>}
        {placed.map((camera) => (
          <div key={camera.id} class="map-panel-placed">
            <button type="button" class="map-panel-row" title={`Show ${camera.name} on the ${surface}`} onClick={() => onShow(camera.id)}>
              <StatusDot status={camera.status} />
              <span>{camera.name}</span>
            </button>
            <Button small variant="ghost" onClick={() => onRemove(camera.id)}>
              Remove from {surface}
            </Button>
          </div>
        ))}
      </section>
    </aside>
  );
}
