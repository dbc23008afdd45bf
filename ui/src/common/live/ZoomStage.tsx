// Digital zoom and pan of any picture: the wheel zooms around the pointer,
// a drag pans, a double click or the chip goes back to the whole picture.
import type { ComponentChildren } from 'preact';
import { useRef, useState } from 'preact/hooks';
import { viewportPan, viewportZoom, type Viewport } from '../../core/wasm';
import { classes } from '../../kit/classes';
import './video.css';

const IDENTITY: Viewport = { scale: 1, tx: 0, ty: 0 };
/** Below this the picture counts as whole: rounding after zooming back out never leaves a stray chip. */
export const ZOOMED_ABOVE = 1.001;
/** A wheel notch of about 100 units zooms by a fifth. */
export const WHEEL_RATE = 0.002;
/** A pointer that moved less than this in one step was a shaky click, not a pan. */
export const DRAG_SLOP_PX = 3;

export interface ZoomStageProps {
  children?: ComponentChildren;
  disabled?: boolean;
  /** Takes no pointer events at all (the phone's camera cards). */
  inert?: boolean;
}

interface Drag {
  pointer: number;
  x: number;
  y: number;
  moved: boolean;
}

export function ZoomStage({ children, disabled, inert }: ZoomStageProps) {
  const [view, setView] = useState<Viewport>(IDENTITY);
  const box = useRef<HTMLDivElement>(null);
  const drag = useRef<Drag | null>(null);
  const zoomed = view.scale > ZOOMED_ABOVE;

  const onWheel = (event: WheelEvent) => {
    if (disabled || !box.current) return;
    event.preventDefault();
    const rect = box.current.getBoundingClientRect();
    if (rect.width <= 0 || rect.height <= 0) return;
    const cx = (event.clientX - rect.left) / rect.width;
    const cy = (event.clientY - rect.top) / rect.height;
    setView((v) => viewportZoom(v, cx, cy, Math.exp(-event.deltaY * WHEEL_RATE)));
  };
  const onPointerDown = (event: PointerEvent) => {
    if (!zoomed || event.button !== 0) return;
    (event.currentTarget as HTMLElement).setPointerCapture?.(event.pointerId);
    drag.current = { pointer: event.pointerId, x: event.clientX, y: event.clientY, moved: false };
  };
  const onPointerMove = (event: PointerEvent) => {
    const d = drag.current;
    const rect = box.current?.getBoundingClientRect();
    if (!d || d.pointer !== event.pointerId || !rect || rect.width <= 0 || rect.height <= 0) return;
    const dx = event.clientX - d.x;
    const dy = event.clientY - d.y;
    d.x = event.clientX;
    d.y = event.clientY;
    if (Math.abs(dx) + Math.abs(dy) > DRAG_SLOP_PX) d.moved = true;
    setView((v) => viewportPan(v, dx / rect.width, dy / rect.height));
  };
  const onPointerUp = () => {
    const d = drag.current;
    // Kept until the click that follows the release has been seen.
    setTimeout(() => {
      if (drag.current === d) drag.current = null;
    }, 0);
  };
  const onClickCapture = (event: MouseEvent) => {
    if (drag.current?.moved) {
      event.stopPropagation();
      event.preventDefault();
    }
  };
  const onDoubleClick = (event: MouseEvent) => {
    if (!zoomed) return;
    event.stopPropagation();
    setView(IDENTITY);
  };
  const stop = (event: Event) => event.stopPropagation();

  return (
    <div
      ref={box}
      class={classes('zoom-stage', zoomed && 'zoomed', inert && 'inert')}
      onWheel={onWheel}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerUp}
      onPointerCancel={() => (drag.current = null)}
      onClickCapture={onClickCapture}
      onDblClick={onDoubleClick}
    >
      <div
        class="zoom-content"
        style={zoomed ? { transform: `translate(${view.tx * 100}%, ${view.ty * 100}%) scale(${view.scale})`, transformOrigin: '0 0' } : undefined}
      >
        {children}
      </div>
      {zoomed && (
        <button
          type="button"
          class="zoom-chip"
          title="Reset zoom (double-click)"
          onPointerDown={stop}
          onClick={(event) => {
            event.stopPropagation();
            setView(IDENTITY);
          }}
        >
          {`${view.scale.toFixed(1)}×`}
        </button>
      )}
    </div>
  );
}
