// The grid of camera tiles: its shape follows the box, tiles open on click,
// and with `onChange` cameras are dragged to rearrange them.
import type { ComponentChildren } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { X } from 'lucide-preact';
import { useConsoleCameras, type CameraView } from '../../core/state';
import { layoutGrid } from '../../core/wasm';
import { IconButton, StatusDot } from '../../kit';
import { classes } from '../../kit/classes';
import { CAMERA_DRAG_TYPE, dropCamera } from './reorder';
import './grid.css';

/** The box is measured after its first layout; until then the grid is shaped for a common screen. */
const UNMEASURED = { width: 1600, height: 900 };

export interface LiveGridProps {
  ids: readonly string[];
  onChange?: (ids: string[]) => void;
  render: (cam: CameraView, small: boolean) => ComponentChildren;
  actions?: (cam: CameraView) => ComponentChildren;
  onOpen?: (cam: CameraView) => void;
  selected?: string | null;
  empty?: ComponentChildren;
  label?: (cam: CameraView) => string;
}

function useBoxSize(box: { current: HTMLElement | null }) {
  const [size, setSize] = useState(UNMEASURED);
  useEffect(() => {
    const element = box.current;
    if (!element || typeof ResizeObserver !== 'function') return;
    const observer = new ResizeObserver(() => {
      const { clientWidth: width, clientHeight: height } = element;
      setSize(width > 0 && height > 0 ? { width, height } : UNMEASURED);
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [box]);
  return size;
}

const carriesCamera = (event: DragEvent) => !!event.dataTransfer?.types.includes(CAMERA_DRAG_TYPE);

export function startCameraDrag(event: DragEvent, id: string): void {
  if (!event.dataTransfer) return;
  event.dataTransfer.setData(CAMERA_DRAG_TYPE, id);
  event.dataTransfer.effectAllowed = 'copyMove';
}

export function LiveGrid({ ids, onChange, render, actions, onOpen, selected, empty, label }: LiveGridProps) {
  const { camera } = useConsoleCameras();
  const box = useRef<HTMLDivElement>(null);
  const size = useBoxSize(box);
  const [over, setOver] = useState<number | 'grid' | null>(null);
  const cams = ids.map((id) => camera(id)).filter((c): c is CameraView => !!c);
  const shown = cams.map((c) => c.id);
  const { cols, rows } = layoutGrid(Math.max(1, cams.length), size.width, size.height);
  const small = cams.length > 1;

  const dropAt = (event: DragEvent, index: number) => {
    if (!onChange || !carriesCamera(event)) return;
    event.preventDefault();
    event.stopPropagation();
    setOver(null);
    const id = event.dataTransfer?.getData(CAMERA_DRAG_TYPE) ?? '';
    if (!camera(id)) return;
    const next = dropCamera(shown, id, index);
    if (next.join('\n') !== shown.join('\n')) onChange(next);
  };
  const dragOver = (event: DragEvent, target: number | 'grid') => {
    if (!onChange || !carriesCamera(event)) return;
    event.preventDefault();
    event.stopPropagation();
    setOver(target);
  };

  return (
    <div
      ref={box}
      class={classes('live-grid', over === 'grid' && 'drop-target')}
      style={{ gridTemplateColumns: `repeat(${cols}, minmax(0, 1fr))`, gridTemplateRows: `repeat(${rows}, minmax(0, 1fr))` }}
      onDragOver={(event) => dragOver(event, 'grid')}
      onDragLeave={(event) => event.target === event.currentTarget && setOver(null)}
      onDrop={(event) => dropAt(event, cams.length)}
    >
      {cams.length === 0 && empty}
      {cams.map((cam, index) => (
        <div
          key={cam.id}
          class={classes('live-tile', over === index && 'drop-target', small && selected === cam.id && 'selected', onOpen && 'opens')}
          role={onOpen ? 'button' : undefined}
          tabIndex={onOpen ? 0 : undefined}
          aria-label={onOpen ? `${cam.name}. Open` : undefined}
          onClick={onOpen ? () => onOpen(cam) : undefined}
          onKeyDown={(event) => {
            if (!onOpen || event.target !== event.currentTarget || (event.key !== 'Enter' && event.key !== ' ')) return;
            event.preventDefault();
            onOpen(cam);
          }}
          onDragOver={(event) => dragOver(event, index)}
          onDragLeave={() => setOver(null)}
          onDrop={(event) => dropAt(event, index)}
        >
          {render(cam, small)}
          <span
            class={classes('tile-chip', onChange && 'handle')}
            title={onChange ? 'Drag to rearrange' : undefined}
            draggable={!!onChange}
            onDragStart={(event) => startCameraDrag(event, cam.id)}
            onClick={onChange ? (event) => event.stopPropagation() : undefined}
          >
            <StatusDot status={cam.status} />
            <span class="tile-name" title={label ? label(cam) : cam.name}>
              {label ? label(cam) : cam.name}
            </span>
          </span>
          {(actions || onChange) && (
            <span class="tile-actions" onClick={(event) => event.stopPropagation()} onKeyDown={(event) => event.stopPropagation()}>
              {actions?.(cam)}
              {onChange && (
                <IconButton
                  icon={X}
                  small
                  label={`Remove ${cam.name} from the layout`}
                  onClick={() => onChange(shown.filter((id) => id !== cam.id))}
                />
              )}
            </span>
          )}
        </div>
      ))}
    </div>
  );
}
