// The notes at the top of a map or plan: the camera waiting for a click, or
// that nothing is placed here yet.
import type { CameraView } from '../core/state';
import { Button } from '../kit';

export interface MapHintsProps {
  surface: 'map' | 'plan';
  armed: CameraView | undefined;
  onCancel: () => void;
  nonePlaced: boolean;
  phone: boolean;
  onEdit: () => void;
}

export function MapHints({ surface, armed, onCancel, nonePlaced, phone, onEdit }: MapHintsProps) {
  if (armed) {
    return (
      <div class="map-hint" role="status">
        <span>
          Click the {surface} to place {armed.name}
        </span>
        <button type="button" class="link" onClick={onCancel}>
          Cancel
        </button>
        <kbd>Esc</kbd>
      </div>
    );
  }
  if (!nonePlaced) return null;
  return (
    <div class="map-hint">
      <span>
        No cameras are placed on this {surface} yet.{phone ? ' Place them from a computer.' : ''}
      </span>
      {!phone && (
        <Button small onClick={onEdit}>
          Edit placement
        </Button>
      )}
    </div>
  );
}
