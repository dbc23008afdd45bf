// How long a text is, and what a limited field keeps of what is typed. People
// count characters as code points (an emoji is one, a letter with a combining
// accent is two); a few limits count UTF-16 units instead. A native
// `maxLength` counts units, so limits are held here, in code.

/** What a limit counts: code points, or UTF-16 units where a format says so. */
export type LengthUnit = 'points' | 'units';

export function countText(text: string, unit: LengthUnit = 'points'): number {
  if (unit === 'units') return text.length;
  let n = 0;
  for (const _point of text) n++;
  return n;
}

let segmenter: Intl.Segmenter | null | undefined;

/** Made when first needed: making one loads the browser's text-break data, which the page's start has no use for. */
function graphemeSegmenter(): Intl.Segmenter | null {
  segmenter ??= typeof Intl === 'object' && 'Segmenter' in Intl ? new Intl.Segmenter(undefined, { granularity: 'grapheme' }) : null;
  return segmenter;
}

/** The characters as people see them; code points where the browser cannot tell. */
function graphemes(text: string): string[] {
  const split = graphemeSegmenter();
  return split ? Array.from(split.segment(text), (s) => s.segment) : Array.from(text);
}

/**
 * The longest start of `text` that fits in `room`. It never ends inside a
 * character as people see it: an accent or an emoji that does not fit whole
 * is left out whole rather than half kept.
 */
export function cutText(text: string, room: number, unit: LengthUnit = 'points'): string {
  if (countText(text, unit) <= room) return text;
  let kept = '';
  let used = 0;
  for (const g of graphemes(text)) {
    const size = countText(g, unit);
    if (used + size > room) break;
    kept += g;
    used += size;
  }
  return kept;
}

const isHigh = (code: number) => code >= 0xd800 && code <= 0xdbff;
const isLow = (code: number) => code >= 0xdc00 && code <= 0xdfff;

/** `after` as `before` with one part replaced: what stayed in front, what came in, what stayed behind. */
function typedPart(before: string, after: string): [string, string, string] {
  let start = 0;
  const shortest = Math.min(before.length, after.length);
  while (start < shortest && before.charCodeAt(start) === after.charCodeAt(start)) start++;
  // Never split a surrogate pair: an emoji is kept or replaced whole.
  if (start > 0 && isHigh(after.charCodeAt(start - 1))) start--;
  let end = 0;
  while (end < shortest - start && before.charCodeAt(before.length - 1 - end) === after.charCodeAt(after.length - 1 - end)) end++;
  if (end > 0 && isLow(after.charCodeAt(after.length - end))) end--;
  return [after.slice(0, start), after.slice(start, after.length - end), after.slice(after.length - end)];
}

export interface TextLimit {
  limit: number;
  unit?: LengthUnit;
  /** What is kept of the text before the limit applies (digits only, a grouping). */
  filter?: (text: string) => string;
}

/**
 * What a limited field keeps when its text goes from `before` to `typed`.
 * The filter runs first. Over the limit, a filtered text is cut at its end;
 * otherwise what was there stays and only as much of what was typed or
 * pasted as fits comes in, so the field refuses the rest at once. An edit
 * that shortens a text already over the limit (one stored before the limit
 * was) is kept.
 */
export function keepTyped(before: string, typed: string, { limit, unit = 'points', filter }: TextLimit): string {
  const text = filter ? filter(typed) : typed;
  if (countText(text, unit) <= limit) return text;
  if (filter) return cutText(text, limit, unit);
  const [front, inserted, back] = typedPart(before, text);
  const room = limit - countText(front, unit) - countText(back, unit);
  if (room < 0) return countText(text, unit) < countText(before, unit) ? text : before;
  return front + cutText(inserted, room, unit) + back;
}

/** How many more characters fit, never below 0. */
export const roomLeft = (text: string, limit: number, unit: LengthUnit = 'points') => Math.max(0, limit - countText(text, unit));
