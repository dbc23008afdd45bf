// A floor plan's view: the picture fitted in its box, zoomed with the wheel
// or the buttons around a point, panned by dragging, with one pin per placed
// camera. In placement mode a click places the armed camera, a dragged
// camera is dropped where it belongs and pins are dragged to move them.
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { ImageOff, Maximize, ZoomIn, ZoomOut } from 'lucide-preact';
import { checkedPicture } from '../core/address';
import type { CameraView } from '../core/state';
import { EmptyState, IconButton } from '../kit';
import { CameraCard } from './CameraCard';
import { acceptsCamera, cameraDropped } from './dragData';
import {
  DRAG_THRESHOLD,
  FITTED,
  MAX_ZOOM,
  MIN_ZOOM,
  ZOOM_STEP,
  fractionAt,
  holdInBounds,
  isFitted,
  pictureRect,
  wheelFactor,
  zoomAround,
  type PlanViewState,
  type Size,
} from './planGeometry';
import { PinFace, pinLabel } from './PinFace';
import type { PinInputs } from './pinInputs';
import type { FloorPlan } from './prefs';
import { own } from '../core/own';

export interface FloorPlanViewProps extends PinInputs {
  plan: FloorPlan;
  image: string | null;
}

interface Drag {
  kind: 'pan' | 'pin';
  camera?: string;
  start: { x: number; y: number };
  offsets: { px: number; py: number };
  moved: boolean;
}

export function FloorPlanView({ plan, image, cams, editing, armed, selected, onSelect, onPlace, onMove, hints }: FloorPlanViewProps) {
  const boxRef = useRef<HTMLDivElement>(null);
  const [box, setBox] = useState<Size | null>(null);
  const [picture, setPicture] = useState<Size | null>(null);
  const [view, setView] = useState<PlanViewState>(FITTED);
  const drag = useRef<Drag | null>(null);
  // The pin being dragged, drawn where the pointer is until it is let go.
  const [pinDrag, setPinDrag] = useState<{ id: string; x: number; y: number } | null>(null);
  const swallowClick = useRef(false);

  useLayoutEffect(() => {
    const element = boxRef.current;
    if (!element) return;
    const measure = () => setBox({ w: element.clientWidth, h: element.clientHeight });
    measure();
    const follow = new ResizeObserver(measure);
    follow.observe(element);
    return () => follow.disconnect();
  }, [image]);

  // A new picture starts fitted; a box or picture that changes size keeps the view in bounds.
  useEffect(() => setView(FITTED), [plan.id, image]);
  useEffect(() => {
    if (box && picture) setView((now) => holdInBounds(now, box, picture));
  }, [box?.w, box?.h, picture?.w, picture?.h]);

  // Added by hand: the page must not scroll under the wheel, and Preact's listeners may be passive.
  const wheel = useRef<(event: WheelEvent) => void>(() => {});
  useEffect(() => {
    const element = boxRef.current;
    if (!element) return;
    const onWheel = (event: WheelEvent) => wheel.current(event);
    element.addEventListener('wheel', onWheel, { passive: false });
    return () => element.removeEventListener('wheel', onWheel);
  }, [image]);

  if (!image) {
    return (
      <div class="map-stage">
        <EmptyState icon={ImageOff} title="The image for this floor plan is missing">
          Delete this floor plan from its menu and add it again.
        </EmptyState>
      </div>
    );
  }

  const known = box && picture;
  const rect = known ? pictureRect(view, box, picture) : null;
  const pointIn = (event: { clientX: number; clientY: number }) => {
    const bounds = boxRef.current!.getBoundingClientRect();
    return { x: event.clientX - bounds.left, y: event.clientY - bounds.top };
  };
  const positionAt = (event: { clientX: number; clientY: number }) => fractionAt(pointIn(event), view, box ?? { w: 0, h: 0 }, picture);
  const zoomBy = (factor: number, point?: { x: number; y: number }) => {
    if (box && picture) setView((now) => zoomAround(now, factor, box, picture, point));
  };

  wheel.current = (event: WheelEvent) => {
    event.preventDefault();
    zoomBy(wheelFactor(event.deltaY, event.deltaMode === WheelEvent.DOM_DELTA_LINE), pointIn(event));
  };
  const press = (event: PointerEvent, kind: Drag['kind'], camera?: string) => {
    if (event.button !== 0 || !known) return;
    (event.currentTarget as HTMLElement).setPointerCapture?.(event.pointerId);
    drag.current = { kind, camera, start: { x: event.clientX, y: event.clientY }, offsets: { px: view.px, py: view.py }, moved: false };
  };
  const onPointerMove = (event: PointerEvent) => {
    const now = drag.current;
    if (!now || !box || !picture) return;
    const dx = event.clientX - now.start.x;
    const dy = event.clientY - now.start.y;
    if (!now.moved && Math.hypot(dx, dy) < DRAG_THRESHOLD) return;
    if (!now.moved && now.kind === 'pin') onSelect(null);
    now.moved = true;
    if (now.kind === 'pan') setView((v) => holdInBounds({ ...v, px: now.offsets.px + dx, py: now.offsets.py + dy }, box, picture));
    else if (now.camera) {
      const [x, y] = positionAt(event);
      setPinDrag({ id: now.camera, x, y });
    }
  };
  const release = (event: PointerEvent) => {
    const now = drag.current;
    drag.current = null;
    if (!now) return;
    if (now.moved) swallowClick.current = true;
    if (now.kind === 'pin' && now.moved && now.camera) {
      const [x, y] = positionAt(event);
      onMove(now.camera, x, y);
    }
    setPinDrag(null);
  };
  const onClick = (event: MouseEvent) => {
    if (swallowClick.current) {
      swallowClick.current = false;
      return;
    }
    if (armed) {
      const [x, y] = positionAt(event);
      onPlace(armed, x, y);
    } else onSelect(null);
  };
  const onPinClick = (event: MouseEvent, id: string) => {
    event.stopPropagation();
    if (swallowClick.current) {
      swallowClick.current = false;
      return;
    }
    onSelect(id);
  };
  const onDrop = (event: DragEvent) => {
    const id = cameraDropped(event, editing);
    if (!id) return;
    const [x, y] = positionAt(event);
    onPlace(id, x, y);
  };

  const pinAt = (camera: CameraView): { x: number; y: number } | null => {
    if (!rect) return null;
    const place = pinDrag?.id === camera.id ? [pinDrag.x, pinDrag.y] : own(plan.places, camera.id);
    return place ? { x: rect.x + place[0] * rect.w, y: rect.y + place[1] * rect.h } : null;
  };
  const selectedCamera = selected && !pinDrag ? cams.find((c) => c.id === selected) : undefined;
  const cardAt = selectedCamera && pinAt(selectedCamera);

  return (
    <div class="map-stage">
      <div
        ref={boxRef}
        class={`map-plan${armed ? ' armed' : ''}`}
        data-testid="floor-plan"
        onPointerDown={(event) => press(event, 'pan')}
        onPointerMove={onPointerMove}
        onPointerUp={release}
        onPointerCancel={release}
        onClick={onClick}
        onDragOver={(event) => acceptsCamera(event, editing)}
        onDrop={onDrop}
      >
        <img
          class="map-plan-picture"
          src={checkedPicture(image)}
          alt={plan.name}
          draggable={false}
          onLoad={(event) => {
            const element = event.currentTarget as HTMLImageElement;
            setPicture({ w: element.naturalWidth, h: element.naturalHeight });
          }}
          style={
            rect
              ? { left: `${rect.x}px`, top: `${rect.y}px`, width: `${rect.w}px`, height: `${rect.h}px` }
              : { visibility: 'hidden' }
          }
        />
        {cams.map((camera) => {
          const at = pinAt(camera);
          if (!at) return null;
          const dragged = pinDrag?.id === camera.id;
          return (
            <button
              key={camera.id}
              type="button"
              class={`map-pin${camera.id === selected ? ' selected' : ''}${dragged ? ' dragging' : ''}${editing ? ' movable' : ''}`}
              style={{ left: `${at.x}px`, top: `${at.y}px` }}
              aria-label={pinLabel(camera)}
              onPointerDown={(event) => {
                event.stopPropagation();
                if (editing) press(event, 'pin', camera.id);
              }}
              onPointerMove={onPointerMove}
              onPointerUp={(event) => {
                event.stopPropagation();
                release(event);
              }}
              onClick={(event) => onPinClick(event, camera.id)}
            >
              <PinFace camera={camera} />
            </button>
          );
        })}
      </div>
      <div class="map-hints">{hints}</div>
      <div class="map-tools map-zoom">
        <IconButton icon={ZoomIn} label="Zoom in" bordered disabled={view.z >= MAX_ZOOM} onClick={() => zoomBy(ZOOM_STEP)} />
        <IconButton icon={ZoomOut} label="Zoom out" bordered disabled={view.z <= MIN_ZOOM} onClick={() => zoomBy(1 / ZOOM_STEP)} />
        <IconButton icon={Maximize} label="Fit" bordered disabled={isFitted(view)} onClick={() => setView(FITTED)} />
      </div>
      {selectedCamera && cardAt && box && (
        <CameraCard camera={selectedCamera} at={cardAt} boxWidth={box.w} onClose={() => onSelect(null)} />
      )}
    </div>
  );
}
