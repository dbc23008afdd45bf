// The log viewer's rules on lines: level ranks, the merge that keeps the
// newest lines in order, one read of the recorder's log in pages, and the
// text a copy puts on the clipboard. No timers here.
import type { LogLine, LogPage, LogQuery } from '../core/api';

export type ShownLine = LogLine;

/** Read again this long after a read ends. */
export const POLL_DELAY_MS = 2_000;
/** Lines asked for per page; a full page means more may be waiting. */
export const PAGE_SIZE = 2_000;
/** Pages per read, so a read after a long pause still ends. */
export const MAX_PAGES = 8;
/** Lines kept on screen; older ones fall off the top. */
export const MAX_LINES = 3_000;

export const LEVELS = [
  { value: 'debug', label: 'Everything' },
  { value: 'info', label: 'Info and above' },
  { value: 'warn', label: 'Warnings and errors' },
  { value: 'error', label: 'Errors only' },
] as const;
export type LevelChoice = (typeof LEVELS)[number]['value'];

export function levelRank(level: string | undefined): number {
  switch ((level ?? '').toLowerCase()) {
    case 'debug':
    case 'trace':
      return 0;
    case 'warn':
    case 'warning':
      return 2;
    case 'error':
    case 'err':
    case 'fatal':
    case 'panic':
      return 3;
    default:
      return 1;
  }
}

/** Appends the lines newer than the last one held, in order, keeping the last `MAX_LINES`. */
export function mergeLines(held: readonly ShownLine[], incoming: readonly ShownLine[]): ShownLine[] {
  const last = held.length ? held[held.length - 1].seq : -Infinity;
  const fresh = incoming.filter((l) => l.seq > last).sort((a, b) => a.seq - b.seq);
  if (!fresh.length) return held as ShownLine[];
  const all = held.concat(fresh);
  return all.length > MAX_LINES ? all.slice(all.length - MAX_LINES) : all;
}

export interface ReadResult {
  lines: ShownLine[];
  cursor: number | null;
  missed: boolean;
}

/** One read: pages after `cursor` until a short page, a cursor that stops moving, or `MAX_PAGES`. */
export async function readRecorderLog(
  logs: (query: LogQuery) => Promise<LogPage>,
  cursor: number | null,
  level: string,
  text: string,
): Promise<ReadResult> {
  let lines: ShownLine[] = [];
  let missed = false;
  const q = text.trim() || null;
  for (let page = 0; page < MAX_PAGES; page++) {
    const answer = await logs({ after: cursor, level, q, limit: PAGE_SIZE });
    const got = answer.lines ?? [];
    if (page === 0 && cursor != null && answer.oldest != null && answer.oldest > cursor + 1) missed = true;
    lines = mergeLines(lines, got);
    const advanced = cursor == null || answer.next > cursor;
    if (advanced) cursor = answer.next;
    if (got.length < PAGE_SIZE || !advanced) break;
  }
  return { lines, cursor, missed };
}

/** Whether a line passes the viewer's own filter (used for lines the recorder did not filter). */
export function lineMatches(line: ShownLine, level: string, text: string): boolean {
  if (levelRank(line.level) < levelRank(level)) return false;
  const needle = text.trim().toLowerCase();
  return !needle || line.text.toLowerCase().includes(needle);
}

/** The clipboard text: one line each, time as received, level in capitals, text. */
export function copyText(lines: readonly ShownLine[]): string {
  return lines.map((l) => [l.t, l.level?.toUpperCase(), l.text].filter(Boolean).join(' ')).join('\n');
}
