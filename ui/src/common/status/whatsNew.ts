// When to tell what changed in the recorder's software: once per recorder
// and version, after an update, as soon as the release feed describes the
// version or at the latest 7 days after the update was first noticed. The
// memory is per recorder id in local storage; storage failures are ignored.
import { checkedAddress } from '../../core/address';
import { CHANGELOG_URL } from '../../core/settings';
import type { SystemInfo } from '../../core/api';
import { isObject } from '../../core/api/request';
import { covers, type FeedEntry } from './feed';
import { compareVersions, normalizeVersion } from './version';

export const SEEN_KEY = 'torvena.whatsNew.seen';
export const WAITING_KEY = 'torvena.whatsNew.waiting';
export const FEED_WAIT_MS = 7 * 86_400_000;

export interface WhatsNew {
  version: string;
  entries: FeedEntry[];
  /** The release notes' address (always http or https). */
  link: string;
}

type Store = Pick<Storage, 'getItem' | 'setItem'> | null;

function readMap(store: Store, key: string): Record<string, unknown> {
  try {
    const value: unknown = JSON.parse(store?.getItem(key) ?? 'null');
    return isObject(value) ? value : {};
  } catch {
    return {};
  }
}

function writeMap(store: Store, key: string, map: Record<string, unknown>): void {
  try {
    store?.setItem(key, JSON.stringify(map));
  } catch {
    // A full or refused storage only means the panel may show again.
  }
}

function remember(store: Store, id: string, version: string): void {
  writeMap(store, SEEN_KEY, { ...readMap(store, SEEN_KEY), [id]: version });
  const waiting = readMap(store, WAITING_KEY);
  if (id in waiting) {
    delete waiting[id];
    writeMap(store, WAITING_KEY, waiting);
  }
}

/** When this version was first seen without a description; recorded now when not yet. */
function firstSighting(store: Store, id: string, version: string, now: number): number {
  const waiting = readMap(store, WAITING_KEY);
  const known = waiting[id];
  if (isObject(known) && known.version === version && typeof known.since === 'number') return known.since;
  writeMap(store, WAITING_KEY, { ...waiting, [id]: { version, since: now } });
  return now;
}

export const changelogLink = (version: string): string => `${CHANGELOG_URL}#${version}`;

export interface WhatsNewInput {
  info: Partial<SystemInfo> | null | undefined;
  store: Store;
  feed: () => Promise<FeedEntry[] | null>;
  now: () => number;
}

export async function decideWhatsNew({ info, store, feed, now }: WhatsNewInput): Promise<WhatsNew | null> {
  const v = normalizeVersion(info?.version);
  if (!v) return null;
  const id = typeof info?.recorder_id === 'string' && info.recorder_id !== '' ? info.recorder_id : 'recorder';
  const seen = normalizeVersion(readMap(store, SEEN_KEY)[id]);
  if (!seen) {
    // A recorder seen for the first time: nothing to compare with.
    remember(store, id, v);
    return null;
  }
  if (compareVersions(v, seen) <= 0) {
    if (v !== seen) remember(store, id, v);
    return null;
  }
  const entries = await feed();
  const covering = entries?.find((entry) => covers(entry, v));
  if (!covering && now() - firstSighting(store, id, v, now()) < FEED_WAIT_MS) return null;
  remember(store, id, v);
  return {
    version: v,
    entries: (entries ?? []).filter(
      (entry) => compareVersions(entry.version, seen) > 0 && compareVersions(entry.from ?? entry.version, v) <= 0,
    ),
    link: checkedAddress(covering?.url, null) ?? changelogLink(v),
  };
}
