// Cameras dragged from the placement list onto a map or plan. The type is the
// one the Live grid's camera list uses, so a camera is one kind of thing to
// drag wherever it is dropped.

export const CAMERA_DRAG_TYPE = 'application/x-torvena-camera';

/** Starts dragging a camera: its id for the console, its name for anything else. */
export function startCameraDrag(event: DragEvent, id: string, name: string): void {
  if (!event.dataTransfer) return;
  event.dataTransfer.setData(CAMERA_DRAG_TYPE, id);
  event.dataTransfer.setData('text/plain', name);
  event.dataTransfer.effectAllowed = 'move';
}

/** On dragover: lets a camera be dropped here, only in placement mode. */
export function acceptsCamera(event: DragEvent, editing: boolean): void {
  if (!editing || !event.dataTransfer?.types.includes(CAMERA_DRAG_TYPE)) return;
  event.preventDefault();
  event.dataTransfer.dropEffect = 'move';
}

/** On drop: the dropped camera's id, or null when this drop isn't a camera for a map in placement mode. */
export function cameraDropped(event: DragEvent, editing: boolean): string | null {
  const id = event.dataTransfer?.getData(CAMERA_DRAG_TYPE);
  if (!editing || !id) return null;
  event.preventDefault();
  return id;
}
