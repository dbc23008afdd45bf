// The maker's release feed: read at most once per page, without credentials
// or a cached copy, given up after 6 s. Any failure is "no feed".
import { RELEASE_FEED_URL } from '../../core/settings';
import { isObject } from '../../core/api/request';
import { compareVersions, normalizeVersion } from './version';

export const FEED_TIMEOUT_MS = 6_000;

export interface FeedEntry {
  version: string;
  title: string;
  highlights: string[];
  from?: string;
  url?: string;
}

/** The usable entries: a text version with a version in it, a text title, a list of highlights. */
export function readFeed(answer: unknown): FeedEntry[] | null {
  if (!Array.isArray(answer)) return null;
  const entries: FeedEntry[] = [];
  for (const item of answer) {
    if (!isObject(item) || typeof item.version !== 'string' || !normalizeVersion(item.version)) continue;
    if (typeof item.title !== 'string' || !Array.isArray(item.highlights)) continue;
    entries.push({
      version: item.version,
      title: item.title,
      highlights: item.highlights.filter((h: unknown): h is string => typeof h === 'string'),
      from: typeof item.from === 'string' && normalizeVersion(item.from) ? item.from : undefined,
      url: typeof item.url === 'string' ? item.url : undefined,
    });
  }
  return entries;
}

/** Whether the entry describes version v: from (or its version) ≤ v ≤ its version. */
export function covers(entry: FeedEntry, v: string): boolean {
  return compareVersions(entry.from ?? entry.version, v) <= 0 && compareVersions(entry.version, v) >= 0;
}

export async function fetchFeed(url = RELEASE_FEED_URL, fetcher: typeof fetch = fetch): Promise<FeedEntry[] | null> {
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), FEED_TIMEOUT_MS);
  try {
    const response = await fetcher(url, { credentials: 'omit', cache: 'no-store', signal: abort.signal });
    if (!response.ok) return null;
    return readFeed(await response.json());
  } catch {
    return null;
  } finally {
    clearTimeout(timer);
  }
}

let shared: Promise<FeedEntry[] | null> | null = null;

/** The feed, read once for the page's life by whoever asks first. */
export function releaseFeed(): Promise<FeedEntry[] | null> {
  shared ??= fetchFeed();
  return shared;
}

/** For tests: the next caller reads the feed again. */
export function forgetReleaseFeed(): void {
  shared = null;
}
