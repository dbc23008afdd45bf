// A checklist of the recorder's cameras with an "All cameras" head and, for
// longer lists, a find box.
import { useEffect, useId, useRef, useState } from 'preact/hooks';
import './cameraPicker.css';

/** The ids in `ids` that name a known camera, in the console's camera order. */
export function reduceCameras(ids: readonly string[], cameraIds: readonly string[]): string[] {
  const wanted = new Set(ids);
  return cameraIds.filter((id) => wanted.has(id));
}

export interface PickerCamera {
  id: string;
  name: string;
  path: string;
}

export interface CameraPickerProps {
  cameras: PickerCamera[];
  value: string[];
  onChange: (ids: string[]) => void;
  label: string;
}

/** From this many cameras on, the list gets a find box. */
const FIND_FROM = 8;

export function CameraPicker({ cameras, value, onChange, label }: CameraPickerProps) {
  const [find, setFind] = useState('');
  const head = useRef<HTMLInputElement>(null);
  const labelId = useId();
  const ticked = new Set(value);
  const count = cameras.filter((c) => ticked.has(c.id)).length;
  const all = cameras.length > 0 && count === cameras.length;
  const mixed = count > 0 && !all;
  useEffect(() => {
    if (head.current) head.current.indeterminate = mixed;
  }, [mixed]);
  const text = find.trim().toLowerCase();
  const shown = text ? cameras.filter((c) => c.name.toLowerCase().includes(text) || c.path.toLowerCase().includes(text)) : cameras;
  // Ticked ids keep the console's camera order.
  const toggle = (id: string, on: boolean) =>
    onChange(cameras.filter((c) => (c.id === id ? on : ticked.has(c.id))).map((c) => c.id));

  return (
    <div class="camera-picker" role="group" aria-labelledby={labelId}>
      <span id={labelId} class="field-label">
        {label}
      </span>
      {cameras.length >= FIND_FROM && (
        <input class="input picker-find" type="search" placeholder="Find a camera" aria-label="Find a camera" value={find} onInput={(e) => setFind(e.currentTarget.value)} />
      )}
      {cameras.length === 0 ? (
        <p class="picker-empty">This recorder has no cameras yet.</p>
      ) : (
        <ul class="picker-list">
          <li>
            <label>
              <input ref={head} type="checkbox" checked={all} aria-checked={mixed ? 'mixed' : all} onChange={() => onChange(all ? [] : cameras.map((c) => c.id))} />
              All cameras
            </label>
          </li>
          {shown.length === 0 && <li class="picker-empty">No camera matches.</li>}
          {shown.map((camera) => (
            <li key={camera.id}>
              <label>
                <input type="checkbox" checked={ticked.has(camera.id)} onChange={(e) => toggle(camera.id, e.currentTarget.checked)} />
                {camera.name}
              </label>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
