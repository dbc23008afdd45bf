// A log that follows its newest lines stays at its bottom when its box
// changes size too: a resized window re-wraps the lines above, which would
// otherwise push the newest out of view without any new content arriving.
import type { RefObject } from 'preact';
import { useEffect } from 'preact/hooks';

/** While `pinned()` answers true, a change of the box's size scrolls it to its bottom. */
export function useBottomOnResize(box: RefObject<HTMLElement | null>, pinned: () => boolean): void {
  useEffect(() => {
    const el = box.current;
    if (!el || typeof ResizeObserver !== 'function') return;
    const observer = new ResizeObserver(() => {
      if (pinned()) el.scrollTop = el.scrollHeight;
    });
    observer.observe(el);
    return () => observer.disconnect();
  }, [box.current]);
}
