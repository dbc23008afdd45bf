// Keys and layout: which key presses are shortcuts, which layout the page is
// in, and Escape and Tab inside dialogs. Dialogs open one over another (a
// confirmation over a side panel, a menu inside a dialog), so Escape belongs
// to whichever opened last; the ones below keep their place until it closes.
import type { RefObject } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';

const escapeStack: object[] = [];

/** While mounted (and `active`), Escape calls `onEscape` when this is the topmost holder. */
export function useEscapeKey(onEscape: () => void, active = true): void {
  const latest = useRef(onEscape);
  latest.current = onEscape;
  useEffect(() => {
    if (!active) return;
    const token = {};
    escapeStack.push(token);
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || escapeStack[escapeStack.length - 1] !== token) return;
      // Capture phase on the window: nothing else on the page sees this Escape.
      event.stopImmediatePropagation();
      event.preventDefault();
      latest.current();
    };
    window.addEventListener('keydown', onKey, true);
    return () => {
      window.removeEventListener('keydown', onKey, true);
      escapeStack.splice(escapeStack.indexOf(token), 1);
    };
  }, [active]);
}

const FOCUSABLE = [
  'button:not([disabled])',
  'a[href]',
  'input:not([disabled]):not([type=hidden])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[tabindex]:not([tabindex="-1"])',
].join(', ');
const FIRST_FOCUS = '[autofocus], input:not([type=hidden]):not([type=range]), textarea';

function focusables(root: HTMLElement): HTMLElement[] {
  return Array.from(root.querySelectorAll<HTMLElement>(FOCUSABLE));
}

/**
 * Keeps Tab and Shift+Tab inside `ref` while mounted. On mount it focuses the
 * first field (or the container, which needs tabIndex -1); on unmount focus
 * goes back to what had it before.
 */
export function useFocusTrap(ref: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const root = ref.current;
    if (!root) return;
    const before = document.activeElement as HTMLElement | null;
    const first = root.querySelector<HTMLElement>(FIRST_FOCUS);
    (first ?? root).focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Tab') return;
      const items = focusables(root);
      if (items.length === 0) {
        event.preventDefault();
        root.focus();
        return;
      }
      const active = document.activeElement;
      const head = items[0];
      const tail = items[items.length - 1];
      if (event.shiftKey && (active === head || active === root)) {
        event.preventDefault();
        tail.focus();
      } else if (!event.shiftKey && active === tail) {
        event.preventDefault();
        head.focus();
      }
    };
    root.addEventListener('keydown', onKey);
    return () => {
      root.removeEventListener('keydown', onKey);
      if (before && before.isConnected && typeof before.focus === 'function') before.focus();
    };
  }, []);
}

/** A key typed into a field, or pressed with Meta, Ctrl or Alt, is not a shortcut. */
export function isTypingTarget(event: KeyboardEvent): boolean {
  if (event.metaKey || event.ctrlKey || event.altKey) return true;
  const target = event.target;
  if (!(target instanceof HTMLElement)) return false;
  const tag = target.tagName;
  return tag === 'INPUT' || tag === 'SELECT' || tag === 'TEXTAREA' || target.isContentEditable;
}

/** Narrow screens, and short ones that are not wide (a phone held sideways). */
export const PHONE_LAYOUT_QUERY = '(max-width: 720px), (max-height: 500px) and (max-width: 1000px)';

export function isPhoneLayout(): boolean {
  return typeof matchMedia === 'function' && matchMedia(PHONE_LAYOUT_QUERY).matches;
}

/** Whether a media query matches, followed as the window changes. */
export function useMediaQuery(query: string): boolean {
  const [matches, setMatches] = useState(() => typeof matchMedia === 'function' && matchMedia(query).matches);
  useEffect(() => {
    if (typeof matchMedia !== 'function') return;
    const list = matchMedia(query);
    const follow = () => setMatches(list.matches);
    follow();
    list.addEventListener('change', follow);
    return () => list.removeEventListener('change', follow);
  }, [query]);
  return matches;
}

/** Whether the phone layout applies, followed as the window changes. */
export const usePhoneLayout = (): boolean => useMediaQuery(PHONE_LAYOUT_QUERY);
