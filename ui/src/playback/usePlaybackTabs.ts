// The screen's tab list: read once on opening, saved with the stage's last
// position whenever the list changes, when the page is hidden and when the
// screen closes, and given a new tab for each camera another screen opens.
import { useEffect, useRef, useState } from 'preact/hooks';
import type { PlayTarget } from '../core/state';
import { whenLabel } from '../kit';
import { activeTab, addTab, emptyTab, keepPosition, readTabs, replaceActive, writeTabs, type TabList } from './tabs';

// A target is applied once for the whole page, even when the screen is
// closed and opened again.
let consumedSeq = 0;

// A tab's generated name shows the moment the event is seen, not the lead-in before it.
const NAME_LEAD_MS = 3_000;

export interface PlaybackTabs {
  list: TabList;
  /** Changes the list after storing the stage's position into the active tab. */
  change: (fn: (list: TabList) => TabList) => void;
  /** Changes the list as it is (the position stays where the stage last put it). */
  edit: (fn: (list: TabList) => TabList) => void;
  position: { current: number | null };
}

export function usePlaybackTabs(target: PlayTarget | null, phone: boolean, cameraName: (id: string) => string | null): PlaybackTabs {
  const position = useRef<number | null>(null);
  const [list, setList] = useState<TabList>(() => {
    const read = readTabs(localStorage);
    position.current = read.tabs.find((t) => t.id === read.active)?.atMs ?? null;
    return read;
  });
  const latest = useRef(list);
  latest.current = list;
  const save = () => writeTabs(localStorage, keepPosition(latest.current, position.current));

  const change = (fn: (list: TabList) => TabList) =>
    setList((now) => {
      const next = fn(keepPosition(now, position.current));
      // Another tab starts where it was left, until its stage reports.
      if (next.active !== now.active) position.current = activeTab(next).atMs;
      return next;
    });

  useEffect(save, [list]);
  useEffect(() => {
    window.addEventListener('pagehide', save);
    return () => {
      window.removeEventListener('pagehide', save);
      save();
    };
  }, []);

  useEffect(() => {
    if (!target || target.seq <= consumedSeq) return;
    consumedSeq = target.seq;
    const name = cameraName(target.cameraId);
    const at = target.atMs !== null && Number.isFinite(target.atMs) ? target.atMs : null;
    const tab = {
      ...emptyTab([target.cameraId], at),
      name: name && at !== null ? `${name} · ${whenLabel(at + NAME_LEAD_MS, Date.now())}` : null,
    };
    change((now) => (phone ? replaceActive(now, tab) : addTab(now, tab)));
  }, [target?.seq]);

  return { list, change, edit: setList, position };
}
