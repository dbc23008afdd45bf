// Which key presses are shortcuts, and which layout the page is in.
import { useEffect, useState } from 'preact/hooks';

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

/** Whether the phone layout applies, followed as the window changes. */
export function usePhoneLayout(): boolean {
  const [phone, setPhone] = useState(isPhoneLayout);
  useEffect(() => {
    if (typeof matchMedia !== 'function') return;
    const query = matchMedia(PHONE_LAYOUT_QUERY);
    const follow = () => setPhone(query.matches);
    follow();
    query.addEventListener('change', follow);
    return () => query.removeEventListener('change', follow);
  }, []);
  return phone;
}
