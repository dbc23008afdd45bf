// The wall hides its menu behind gestures nobody makes by chance: a press
// held for 2 s, Enter or Space held for 2 s, or a back key pressed three
// times within 2 s.
import { useEffect, useRef } from 'preact/hooks';

const HOLD_MS = 2_000;
const SLOP_PX = 24;
const BACK_KEYS = ['Escape', 'GoBack', 'BrowserBack'];
export const isBackKey = (key: string) => BACK_KEYS.includes(key);

/** Calls `open` on a gesture while `enabled`. */
export function useMenuGestures(enabled: boolean, open: () => void): void {
  const latest = useRef(open);
  latest.current = open;
  const on = useRef(enabled);
  on.current = enabled;
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    let start: { x: number; y: number } | null = null;
    let swallow = false;
    let keyTimer: ReturnType<typeof setTimeout> | undefined;
    let backs: number[] = [];
    const fire = () => {
      if (on.current) latest.current();
    };
    const cancel = () => {
      clearTimeout(timer);
      start = null;
    };
    const down = (e: PointerEvent) => {
      swallow = false;
      start = { x: e.clientX, y: e.clientY };
      clearTimeout(timer);
      timer = setTimeout(() => {
        start = null;
        swallow = true;
        fire();
      }, HOLD_MS);
    };
    const move = (e: PointerEvent) => {
      if (start && Math.abs(e.clientX - start.x) + Math.abs(e.clientY - start.y) > SLOP_PX) cancel();
    };
    const click = (e: MouseEvent) => {
      if (!swallow) return;
      e.preventDefault();
      e.stopPropagation();
    };
    const keyDown = (e: KeyboardEvent) => {
      if (!on.current || e.repeat) return;
      if (e.key === 'Enter' || e.key === ' ') {
        clearTimeout(keyTimer);
        keyTimer = setTimeout(fire, HOLD_MS);
      } else if (isBackKey(e.key) && !e.defaultPrevented) {
        const now = e.timeStamp || performance.now();
        backs = [...backs.filter((t) => now - t < HOLD_MS), now];
        if (backs.length >= 3) {
          backs = [];
          fire();
        }
      }
    };
    const keyUp = (e: KeyboardEvent) => {
      if (e.key === 'Enter' || e.key === ' ') clearTimeout(keyTimer);
    };
    const menu = (e: Event) => e.preventDefault();
    // One signal takes every listener off again.
    const listening = new AbortController();
    const { signal } = listening;
    window.addEventListener('pointerdown', down, { signal });
    window.addEventListener('pointermove', move, { signal });
    window.addEventListener('pointerup', cancel, { signal });
    window.addEventListener('pointercancel', cancel, { signal });
    window.addEventListener('click', click, { capture: true, signal });
    window.addEventListener('keydown', keyDown, { signal });
    window.addEventListener('keyup', keyUp, { signal });
    window.addEventListener('contextmenu', menu, { signal });
    return () => {
      clearTimeout(timer);
      clearTimeout(keyTimer);
      listening.abort();
    };
  }, []);
}
