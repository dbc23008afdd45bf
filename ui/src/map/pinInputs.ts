// What the street map and a floor plan's view both take: the placed cameras,
// placement mode, the armed and selected camera and what to call as the user
// places, moves and chooses pins. Positions are [lat, lng] on the street map
// and [x, y] fractions on a plan.
import type { ComponentChildren } from 'preact';
import type { CameraView } from '../core/state';

export interface PinInputs {
  cams: CameraView[];
  editing: boolean;
  armed: string | null;
  selected: string | null;
  onSelect: (id: string | null) => void;
  onPlace: (id: string, a: number, b: number) => void;
  onMove: (id: string, a: number, b: number) => void;
  hints?: ComponentChildren;
}
