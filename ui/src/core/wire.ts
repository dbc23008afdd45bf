// Pieces every API object is built from: paths with their parameters
// encoded, queries, the "absent" answers of missing features, and the small
// shaping rules that make sure a screen always finds its lists.
import { isMissingEndpoint } from './errors';

/** What the recorder sends, read by the screens; the API objects only fill in missing lists and defaults. */
export type Wire = any;
export type Body = Record<string, unknown>;

/** A path whose parameters are percent-encoded as URI components: p`/v1/cameras/${id}`. */
export function p(strings: TemplateStringsArray, ...params: (string | number)[]): string {
  let out = strings[0];
  params.forEach((param, i) => (out += encodeURIComponent(String(param)) + strings[i + 1]));
  return out;
}

/** "?k=v&…" of the keys that have a value (null is written "null"); "" when none has. */
export function query(values: Record<string, unknown>): string {
  const pairs: string[] = [];
  for (const [key, value] of Object.entries(values)) {
    if (value === undefined || value === '') continue;
    pairs.push(`${encodeURIComponent(key)}=${encodeURIComponent(String(value))}`);
  }
  return pairs.length ? `?${pairs.join('&')}` : '';
}

/** Like `query`, in form encoding, also without nulls. */
export function formQuery(values: Record<string, unknown>): string {
  const params = new URLSearchParams();
  for (const [key, value] of Object.entries(values)) {
    if (value === undefined || value === null || value === '') continue;
    params.append(key, String(value));
  }
  const text = params.toString();
  return text ? `?${text}` : '';
}

/** A millisecond time as the recorder reads it: UTC with milliseconds. */
export function iso(ms: number): string {
  return new Date(ms).toISOString();
}

/** `fallback` instead of the failure when the recorder lacks the feature. */
export async function absent<T, F>(request: Promise<T>, fallback: F): Promise<T | F> {
  try {
    return await request;
  } catch (error) {
    if (isMissingEndpoint(error)) return fallback;
    throw error;
  }
}

export function isObject(x: unknown): x is Record<string, unknown> {
  return typeof x === 'object' && x !== null && !Array.isArray(x);
}

/** The answer's `items`, or an empty list. */
export function items(answer: unknown): Wire[] {
  return isObject(answer) && Array.isArray(answer.items) ? answer.items : [];
}

/** A copy of `value` with the missing or null fields of `defaults` filled in; anything else becomes the defaults. */
export function fill(value: unknown, defaults: Record<string, unknown>): Wire {
  const out: Record<string, unknown> = isObject(value) ? { ...value } : {};
  for (const [key, d] of Object.entries(defaults)) {
    if (out[key] == null) out[key] = Array.isArray(d) ? [] : isObject(d) ? { ...d } : d;
  }
  return out;
}

/** `fill` on the member `key` when the answer has it as an object. */
export function fillMember(value: Wire, key: string, defaults: Record<string, unknown>): Wire {
  if (!isObject(value) || !isObject(value[key])) return value;
  return { ...value, [key]: fill(value[key], defaults) };
}
