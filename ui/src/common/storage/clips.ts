// Texts of saved clips and clip links, from their records and a given `now`.
import { agoLabel, dateTimeLabel, dayLabel, shortTime } from '../../kit';
import { count, grouped, num } from '../../core/storage/counts';
import type { Clip, ClipList, ClipShare } from '../../core/storage/types';

// A clip is being made in these states, and gone in those.
const WORKING = new Set(['requested', 'preparing']);
const GONE = new Set(['failed', 'expired', 'deleted']);

export const clipIsWorking = (clip: Pick<Clip, 'state'>): boolean => WORKING.has(clip.state ?? '');
export const clipIsGone = (clip: Pick<Clip, 'state'>): boolean => GONE.has(clip.state ?? '');

export const clipName = (clip: { label?: string | null }): string => clip.label || 'Untitled clip';

const parse = (text: string | null | undefined): number | null => {
  if (!text) return null;
  const ms = Date.parse(text);
  return Number.isNaN(ms) ? null : ms;
};

/** "Nov 14, 10:00 to 10:05" and the length in ms, or null when the range does not parse. */
export function rangeOf(clip: { range_started_at?: string | null; range_ended_at?: string | null }): { text: string; lengthMs: number } | null {
  const start = parse(clip.range_started_at);
  const end = parse(clip.range_ended_at);
  if (start === null || end === null) return null;
  const sameDay = dayLabel(start) === dayLabel(end);
  const text = `${dayLabel(start)}, ${shortTime(start)} to ${sameDay ? shortTime(end) : `${dayLabel(end)}, ${shortTime(end)}`}`;
  return { text, lengthMs: Math.max(0, end - start) };
}

const HOUR_MS = 3_600_000;
const DAY_MS = 86_400_000;

/** When the recorder removes a ready clip that is not kept. */
export function removalText(clip: Clip, now: number): string {
  if (num(clip.share_count) > 0) return 'Held by a link';
  const expires = parse(clip.expires_at);
  if (expires === null) return '';
  const d = expires - now;
  if (d <= HOUR_MS) return 'Removed within the hour';
  if (d < DAY_MS) {
    const hours = Math.round(d / HOUR_MS);
    return hours === 1 ? 'Removed in 1 hour' : `Removed in ${hours} hours`;
  }
  const days = Math.round(d / DAY_MS);
  return days === 1 ? 'Removed in 1 day' : `Removed in ${grouped(days)} days`;
}

export type ClipTab = 'kept' | 'recent' | 'links';

export function keptCount(list: ClipList): number {
  return typeof list.kept_count === 'number' ? list.kept_count : list.items.filter((c) => c.kept).length;
}

/** The tab shown: the chosen one, else Kept when anything is kept, else Recent. */
export function shownTab(chosen: ClipTab | null, list: ClipList, linksOffered: boolean): ClipTab {
  if (chosen && (chosen !== 'links' || linksOffered)) return chosen;
  return keptCount(list) > 0 ? 'kept' : 'recent';
}

export interface ClipPermissions {
  create: boolean;
  download: boolean;
  delete: boolean;
  share: boolean;
}

export type ClipAction = 'cancel' | 'download' | 'link' | 'keep' | 'release' | 'rename' | 'delete';

/** The actions a clip row offers, in their order. */
export function clipActions(clip: Clip, can: ClipPermissions, linksOffered: boolean): ClipAction[] {
  const gone = clipIsGone(clip);
  const ready = clip.state === 'ready';
  const out: ClipAction[] = [];
  if (clipIsWorking(clip) && can.create) out.push('cancel');
  if (ready && can.download) out.push('download');
  if (ready && linksOffered && clip.share_count != null && can.share) out.push('link');
  if (!clip.kept && can.create && !gone) out.push('keep');
  if (clip.kept && can.create && !gone) out.push('release');
  if (can.create && !gone) out.push('rename');
  if (can.delete && clip.state !== 'deleted') out.push('delete');
  return out;
}

export function timelapsePlaysMs(clip: Clip): number | null {
  const fps = num(clip.timelapse?.fps);
  if (clip.kind !== 'timelapse' || clip.state !== 'ready' || fps <= 0) return null;
  return (num(clip.timelapse?.frames) / fps) * 1000;
}

export const CANCEL_OLDER_SOFTWARE =
  "This recorder's software is older and cannot stop a clip being made. Wait until it is ready, then delete it.";

// Link rows.

export function linkTitle(share: ClipShare): string {
  return share.clip ? clipName(share.clip) : 'A clip the recorder no longer has';
}

export function linkCreatedText(share: ClipShare, now: number): string {
  const created = parse(share.created_at);
  return `Created by ${share.created_by_name || 'someone'}${created === null ? '' : `, ${agoLabel(created, now)}`}`;
}

export function linkOpenedText(share: ClipShare, now: number): string {
  const n = num(share.open_count);
  if (n <= 0) return 'Not opened yet';
  const last = parse(share.last_opened_at);
  return `Opened ${count(n, 'time', 'times')}${last === null ? '' : `, last ${agoLabel(last, now)}`}`;
}

export function linkStateText(share: ClipShare): string {
  if (share.state === 'revoked') return share.revoked_by_name ? `Turned off by ${share.revoked_by_name}` : 'Turned off';
  if (share.state === 'expired') return share.expires_at ? `Ended ${dateTimeLabel(share.expires_at)}` : 'Ended';
  return '';
}
