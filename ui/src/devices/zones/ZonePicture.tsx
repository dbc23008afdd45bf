// The camera's still with the shapes drawn over it: drawing corners by
// clicks, selecting and dragging shapes, dragging and nudging corners.
import { useRef } from 'preact/hooks';
import { checkedAddress } from '../../core/address';
import type { ZoneKind } from '../../core/api';
import { contains, edgeDistancePx, midpoint, moveShape, normalise, pointerToPoint, tagPosition, type Point } from './geometry';
import type { Shape } from './shapes';

export interface Drawing {
  kind: ZoneKind;
  points: Point[];
}

export interface ZonePictureProps {
  still: string;
  name: string;
  aspect: number;
  shapes: Shape[];
  selected: string | null;
  corner: number | null;
  drawing: Drawing | null;
  hover: Point | null;
  maxPoints: number;
  onHover: (p: Point | null) => void;
  onAddCorner: (p: Point, box: DOMRect) => void;
  onFinish: () => void;
  onSelect: (key: string | null, corner?: number | null) => void;
  onChange: (key: string, points: Point[]) => void;
  onInsertCorner: (key: string, after: number) => void;
}

const DRAG_PX = 4;
const PICK_PX = 8;

interface Drag {
  key: string;
  corner: number | null;
  startX: number;
  startY: number;
  from: Point[];
  moving: boolean;
}

const svgPoints = (points: Point[]) => points.map(([x, y]) => `${x},${y}`).join(' ');

export function ZonePicture(props: ZonePictureProps) {
  const { shapes, selected, corner, drawing, hover } = props;
  const overlay = useRef<SVGSVGElement>(null);
  const drag = useRef<Drag | null>(null);
  const dragged = useRef(false);
  const box = () => overlay.current!.getBoundingClientRect();

  const pick = (p: Point): string | null => {
    const current = shapes.find((s) => s.key === selected);
    if (current && contains(current.points, p)) return current.key;
    const inside = [...shapes].reverse().find((s) => contains(s.points, p));
    if (inside) return inside.key;
    const b = box();
    let best: { key: string; d: number } | null = null;
    for (const s of shapes) {
      const d = edgeDistancePx(s.points, p, b.width, b.height);
      if (d <= PICK_PX && (!best || d < best.d)) best = { key: s.key, d };
    }
    return best?.key ?? null;
  };

  const startDrag = (e: PointerEvent, key: string, cornerIndex: number | null) => {
    const shape = shapes.find((s) => s.key === key);
    if (!shape) return;
    drag.current = { key, corner: cornerIndex, startX: e.clientX, startY: e.clientY, from: shape.points, moving: false };
    (e.currentTarget as Element).setPointerCapture?.(e.pointerId);
  };

  const onPointerDown = (e: PointerEvent) => {
    if (drawing || e.button !== 0) return;
    const key = pick(pointerToPoint(e.clientX, e.clientY, box()));
    props.onSelect(key);
    if (key) startDrag(e, key, null);
  };

  const onPointerMove = (e: PointerEvent) => {
    if (drawing) return props.onHover(e.pointerType === 'mouse' ? pointerToPoint(e.clientX, e.clientY, box()) : null);
    const d = drag.current;
    if (!d) return;
    if (!d.moving && Math.hypot(e.clientX - d.startX, e.clientY - d.startY) < DRAG_PX) return;
    d.moving = true;
    const b = box();
    const dx = b.width > 0 ? (e.clientX - d.startX) / b.width : 0;
    const dy = b.height > 0 ? (e.clientY - d.startY) / b.height : 0;
    if (d.corner == null) props.onChange(d.key, moveShape(d.from, dx, dy));
    else props.onChange(d.key, d.from.map((p, i) => (i === d.corner ? normalise([p[0] + dx, p[1] + dy]) : p)));
  };

  const onPointerUp = () => {
    dragged.current = !!drag.current?.moving;
    drag.current = null;
  };

  const onClick = (e: MouseEvent) => {
    // The click that ends a drag is not a click.
    if (dragged.current) return void (dragged.current = false);
    if (drawing) props.onAddCorner(pointerToPoint(e.clientX, e.clientY, box()), box());
  };

  const current = shapes.find((s) => s.key === selected);
  const number = current ? shapes.indexOf(current) + 1 : 0;

  return (
    <div class="zone-picture" style={{ aspectRatio: String(props.aspect), '--zone-aspect': String(props.aspect) } as Record<string, string>}>
      <img src={checkedAddress(props.still)} alt={`Still from ${props.name}`} draggable={false} />
      <svg
        ref={overlay}
        class="zone-overlay"
        viewBox="0 0 1 1"
        preserveAspectRatio="none"
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={onPointerUp}
        onPointerLeave={() => props.onHover(null)}
        onClick={onClick}
        onDblClick={() => drawing && props.onFinish()}
      >
        <defs>
          <pattern id="zone-hatch" width="0.02" height="0.02" patternUnits="userSpaceOnUse" patternTransform="rotate(45)">
            <line x1="0" y1="0" x2="0" y2="0.02" class="zone-hatch-line" />
          </pattern>
        </defs>
        {shapes.map((s) => (
          <polygon
            key={s.key}
            points={svgPoints(s.points)}
            class={`zone-shape ${s.kind}${s.enabled ? '' : ' off'}${s.key === selected ? ' selected' : ''}`}
            fill={s.kind === 'ignore' ? 'url(#zone-hatch)' : undefined}
          />
        ))}
        {drawing && drawing.points.length > 0 && (
          <polyline points={svgPoints(hover ? [...drawing.points, hover] : drawing.points)} class={`zone-drawing ${drawing.kind}`} />
        )}
      </svg>
      <div class="zone-handles">
        {shapes.map((s, i) => {
          const [x, y] = tagPosition(s.points);
          return (
            <span key={s.key} class="zone-tag" style={{ left: `${x * 100}%`, top: `${y * 100}%` }}>
              {i + 1}
            </span>
          );
        })}
        {drawing?.points.map(([x, y], i) => (
          <button
            key={`d${i}`}
            type="button"
            class={`zone-handle${i === 0 && drawing.points.length >= 3 ? ' closes' : ''}`}
            style={{ left: `${x * 100}%`, top: `${y * 100}%` }}
            aria-label={i === 0 ? 'First corner: finishes the shape' : `Corner ${i + 1}`}
            onClick={(e) => {
              e.stopPropagation();
              if (i === 0) props.onFinish();
            }}
          />
        ))}
        {!drawing &&
          current?.points.map(([x, y], i) => (
            <button
              key={`c${i}`}
              type="button"
              class={`zone-handle${corner === i ? ' on' : ''}`}
              style={{ left: `${x * 100}%`, top: `${y * 100}%` }}
              aria-label={`Corner ${i + 1} of shape ${number}. Arrow keys move it.`}
              onFocus={() => props.onSelect(current.key, i)}
              onPointerDown={(e) => {
                e.stopPropagation();
                props.onSelect(current.key, i);
                startDrag(e, current.key, i);
              }}
              onPointerMove={onPointerMove}
              onPointerUp={onPointerUp}
              onClick={(e) => e.stopPropagation()}
            />
          ))}
        {!drawing &&
          current &&
          current.points.length < props.maxPoints &&
          current.points.map((p, i) => {
            const next = (i + 1) % current.points.length;
            const [x, y] = midpoint(p, current.points[next]);
            return (
              <button
                key={`m${i}`}
                type="button"
                class="zone-insert"
                style={{ left: `${x * 100}%`, top: `${y * 100}%` }}
                aria-label={`Add a corner between corners ${i + 1} and ${next + 1}`}
                onPointerDown={(e) => e.stopPropagation()}
                onClick={(e) => {
                  e.stopPropagation();
                  props.onInsertCorner(current.key, i);
                }}
              >
                +
              </button>
            );
          })}
      </div>
    </div>
  );
}
