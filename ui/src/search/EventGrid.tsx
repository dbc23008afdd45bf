// The search grid: the events stay plain data, and only the blocks of cards
// near the visible part of the page are drawn; the others stand as empty
// boxes as tall as their cards were (or would be). One listener on the grid
// answers every card's click, and one every picture that fails to load.
import { Component } from 'preact';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { ConsoleEvent } from '../core/wasm';
import { eventCard } from './EventCard';
import { blockHeight, chunks, nearBlocks, shapeOf, type GridShape, type Span } from './gridBlocks';

export interface EventGridProps {
  events: readonly ConsoleEvent[];
  cameraName: (cameraId: string) => string | null;
  now: number;
  selectedId: string | null;
  /** The footage search's notes by event id; none while no footage query is shown. */
  notes?: Readonly<Record<string, string>>;
  onSelect: (eventId: string) => void;
}

interface BlockProps extends Omit<EventGridProps, 'events' | 'onSelect'> {
  index: number;
  events: readonly ConsoleEvent[];
  failed: ReadonlySet<string>;
}

const NO_FAILURES: ReadonlySet<string> = new Set();
const FIRST_BLOCK: readonly number[] = [0];

const holds = (events: readonly ConsoleEvent[], id: string | null) => id != null && events.some((e) => e.id === id);
const sameItems = <T,>(a: readonly T[], b: readonly T[]) => a.length === b.length && a.every((x, i) => x === b[i]);

/** A block with its cards, drawn again only when something it shows changed. */
class EventBlock extends Component<BlockProps> {
  shouldComponentUpdate(next: BlockProps): boolean {
    const now = this.props;
    return (
      next.now !== now.now ||
      next.cameraName !== now.cameraName ||
      next.notes !== now.notes ||
      next.failed !== now.failed ||
      !sameItems(next.events, now.events) ||
      (next.selectedId !== now.selectedId && (holds(now.events, now.selectedId) || holds(next.events, next.selectedId)))
    );
  }

  render() {
    const { index, events, cameraName, now, selectedId, notes, failed } = this.props;
    const pictureFailed = (address: string) => failed.has(address);
    return (
      <div class="event-grid" data-block={index}>
        {events.map((event) =>
          eventCard(event, { cameraName: cameraName(event.camera_id), now, selected: event.id === selectedId, note: notes?.[event.id], pictureFailed }),
        )}
      </div>
    );
  }
}

/** The grid's shape as a laid-out block shows it. */
function readShape(block: HTMLElement, count: number, height: number): GridShape {
  const style = getComputedStyle(block);
  const columns = style.gridTemplateColumns.split(' ').filter(Boolean).length;
  return shapeOf(block.clientWidth, columns, count, height, parseFloat(style.rowGap) || 0);
}

const sameShape = (a: GridShape | null, b: GridShape | null) =>
  a === b || (a != null && b != null && a.width === b.width && a.columns === b.columns && a.rowPitch === b.rowPitch && a.gap === b.gap);

export function EventGrid({ events, onSelect, ...look }: EventGridProps) {
  const blocks = useMemo(() => chunks(events), [events]);
  const outer = useRef<HTMLDivElement>(null);
  // The blocks holding their cards as the last look at the page found them.
  const [kept, setKept] = useState<readonly number[]>(FIRST_BLOCK);
  const [focused, setFocused] = useState<number | null>(null);
  const [failed, setFailed] = useState<ReadonlySet<string>>(NO_FAILURES);
  const [shape, setShape] = useState<GridShape | null>(null);
  // What each block took when it last held its cards, at the width and with the count it had then.
  const measured = useRef(new Map<number, { width: number; count: number; height: number }>());
  // The selected card stays with its panel, and takes the focus back when the panel closes.
  const selected = useMemo(() => blocks.findIndex((block) => holds(block, look.selectedId)), [blocks, look.selectedId]);
  const held = (i: number) => kept.includes(i) || focused === i || selected === i;

  const standIn = (i: number, count: number, within: GridShape | null) => {
    const last = measured.current.get(i);
    if (within && last?.width === within.width && last.count === count) return last.height;
    return within ? blockHeight(count, within) : 0;
  };

  // Measures the blocks holding cards, places the others by the heights they stand in with, and keeps the
  // cards of the blocks near the visible part (within a screen above or below it), focused or selected.
  const check = useRef(() => {});
  check.current = () => {
    const grid = outer.current;
    if (!grid) return;
    const children = Array.from(grid.children) as HTMLElement[];
    let seen: GridShape | null = null;
    children.forEach((child, i) => {
      if (child.childElementCount === 0 || !blocks[i]) return;
      const height = child.getBoundingClientRect().height;
      measured.current.set(i, { width: child.clientWidth, count: blocks[i].length, height });
      seen ??= readShape(child, blocks[i].length, height);
    });
    const within = seen ?? shape;
    let top = grid.getBoundingClientRect().top;
    const spans: Span[] = blocks.map((block, i) => {
      const height = children[i]?.childElementCount ? measured.current.get(i)!.height : standIn(i, block.length, within);
      const span = { top, bottom: top + height };
      top += height + (within?.gap ?? 0);
      return span;
    });
    const screen = window.innerHeight;
    const next = nearBlocks(spans, { top: 0, bottom: screen }, screen).concat([focused ?? -1, selected].filter((i) => i >= 0));
    const unique = [...new Set(next)].sort((a, b) => a - b);
    if (!sameShape(within, shape)) setShape(within);
    if (!sameItems(unique, kept)) setKept(unique);
  };
  useLayoutEffect(() => check.current());
  useEffect(() => {
    let frame = 0;
    const soon = () => {
      if (!frame) frame = requestAnimationFrame(() => ((frame = 0), check.current()));
    };
    // Any scrolling box that holds the grid moves it; a scroll event does not bubble, but it is seen on its way down.
    window.addEventListener('scroll', soon, { capture: true, passive: true });
    window.addEventListener('resize', soon);
    return () => {
      cancelAnimationFrame(frame);
      window.removeEventListener('scroll', soon, { capture: true });
      window.removeEventListener('resize', soon);
    };
  }, []);

  const blockOf = (target: EventTarget | null) => {
    const block = target instanceof Element ? target.closest<HTMLElement>('[data-block]') : null;
    return block ? Number(block.dataset.block) : null;
  };

  return (
    <div
      ref={outer}
      class="event-grids"
      onClick={(e) => {
        const card = e.target instanceof Element ? e.target.closest<HTMLElement>('.event-card') : null;
        if (card?.dataset.eventId) onSelect(card.dataset.eventId);
      }}
      onErrorCapture={(e) => {
        const src = e.target instanceof HTMLImageElement ? e.target.getAttribute('src') : null;
        if (src) setFailed((f) => new Set(f).add(src));
      }}
      // A block holding the keyboard's focus keeps its cards, wherever it is scrolled.
      onFocusIn={(e) => setFocused(blockOf(e.target))}
      onFocusOut={(e) => {
        if (!outer.current?.contains(e.relatedTarget as Node | null)) setFocused(null);
      }}
    >
      {blocks.map((block, i) =>
        held(i) ? (
          <EventBlock key={i} index={i} events={block} failed={failed} {...look} />
        ) : (
          <div key={i} class="event-grid" data-block={i} style={{ height: `${standIn(i, block.length, shape)}px` }} />
        ),
      )}
    </div>
  );
}
