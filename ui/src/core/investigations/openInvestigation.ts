// Which investigation is open: one identifier for the whole page, mirrored in
// the tab's session storage so a reload keeps it, and in the address while the
// investigations section is shown.
import { useEffect, useState } from 'preact/hooks';

export const OPEN_KEY = 'torvena.investigations.open';

const SECTION = /^#\/?investigations(?:[/?]|$)/;
const WITH_ID = /^#\/?investigations\/([^/?#]+)/;

export const onInvestigations = (hash: string): boolean => SECTION.test(hash);

/** The identifier the address names; null when none, or when it does not decode. */
export function investigationIdFromHash(hash: string): string | null {
  const match = WITH_ID.exec(hash);
  if (!match) return null;
  try {
    return decodeURIComponent(match[1]);
  } catch {
    return null;
  }
}

export const investigationHash = (id: string | null): string =>
  id === null ? '#/investigations' : `#/investigations/${encodeURIComponent(id)}`;

function readStored(): string | null {
  try {
    return sessionStorage.getItem(OPEN_KEY);
  } catch {
    return null;
  }
}

let open: string | null = readStored() ?? null;
const listeners = new Set<() => void>();

export const currentOpenInvestigation = (): string | null => open;

export function setOpenInvestigation(id: string | null): void {
  open = id;
  try {
    if (id === null) sessionStorage.removeItem(OPEN_KEY);
    else sessionStorage.setItem(OPEN_KEY, id);
  } catch {
    // A tab without storage still keeps the open one for the page's life.
  }
  for (const listener of [...listeners]) listener();
}

export function openInvestigation(id: string | null): void {
  setOpenInvestigation(id);
  if (!onInvestigations(location.hash)) return;
  const wanted = investigationHash(id);
  if (location.hash !== wanted) location.hash = wanted;
}

export function useOpenInvestigation(): string | null {
  const [id, setId] = useState(open);
  useEffect(() => {
    const update = () => setId(open);
    listeners.add(update);
    update();
    return () => void listeners.delete(update);
  }, []);
  return id;
}

/** What the open one becomes when the address moves from `before` to `after`. */
export function followAddress(before: string, after: string, current: string | null): string | null {
  const named = investigationIdFromHash(after);
  if (named !== null) return named;
  // Back from one investigation to the list closes it.
  if (investigationIdFromHash(before) !== null && onInvestigations(after)) return null;
  return current;
}

let lastHash = typeof location === 'undefined' ? '' : location.hash;

/** Takes the address's identifier at load and follows every later hash change. */
export function watchInvestigationAddress(): () => void {
  lastHash = location.hash;
  const named = investigationIdFromHash(lastHash);
  if (named !== null && named !== open) setOpenInvestigation(named);
  const onChange = () => {
    const next = followAddress(lastHash, location.hash, open);
    lastHash = location.hash;
    if (next !== open) setOpenInvestigation(next);
  };
  window.addEventListener('hashchange', onChange);
  return () => window.removeEventListener('hashchange', onChange);
}

/** Names the open one in the address in place of the current history entry. */
export function nameInAddress(id: string): void {
  if (investigationIdFromHash(location.hash) === id) return;
  history.replaceState(history.state, '', investigationHash(id));
  lastHash = location.hash;
}
