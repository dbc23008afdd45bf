// Pieces every API group is built from: the request verbs, paths with their
// parameters encoded, queries, the "absent" answers of missing features, and
// the small shaping rules that make sure a screen always finds its lists.
// Answers are typed by the group that asks: the recorder's contract says
// what each answer holds, and the shaping fills in what it may leave out.
import type { RecorderBackend } from '../backend';
import { isMissingEndpoint } from '../errors';

/** A request body: the caller's object, sent as JSON. */
export type Body = Record<string, unknown>;
/** An answer whose content no screen reads (an acknowledgement, a deletion). */
export type Done = unknown;

export type Progress = (sentBytes: number, totalBytes: number) => void;

/** The JSON request verbs of one backend, each answering the type its caller names. */
export interface Requests {
  backend: RecorderBackend;
  get: <T>(path: string) => Promise<T>;
  post: <T>(path: string, body?: unknown) => Promise<T>;
  put: <T>(path: string, body?: unknown) => Promise<T>;
  patch: <T>(path: string, body?: unknown) => Promise<T>;
  del: <T = Done>(path: string) => Promise<T>;
  /** The answer's `items`. */
  list: <T>(path: string) => Promise<T[]>;
}

export function requests(backend: RecorderBackend): Requests {
  const send = <T>(method: string, path: string, body?: unknown) => backend.raw(method, path, body) as Promise<T>;
  return {
    backend,
    get: (path) => send('GET', path),
    post: (path, body) => send('POST', path, body),
    put: (path, body) => send('PUT', path, body),
    patch: (path, body) => send('PATCH', path, body),
    del: (path) => send('DELETE', path),
    list: async <T>(path: string) => items<T>(await send('GET', path)),
  };
}

/** The name of a picked file, for the recorder to keep. */
export const fileName = (file: Blob) => (file instanceof File ? file.name : undefined);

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
export function items<T>(answer: unknown): T[] {
  return isObject(answer) && Array.isArray(answer.items) ? (answer.items as T[]) : [];
}

/**
 * A copy of `value` with the missing or null fields of `defaults` filled in;
 * anything else becomes the defaults. The result is the type the recorder's
 * contract gives the answer, now with those fields always present.
 */
export function fill<T>(value: unknown, defaults: Partial<Record<keyof T, unknown>>): T {
  const out: Record<string, unknown> = isObject(value) ? { ...value } : {};
  for (const [key, d] of Object.entries(defaults)) {
    if (out[key] == null) out[key] = Array.isArray(d) ? [] : isObject(d) ? { ...d } : d;
  }
  return out as T;
}

/** `fill` on the member `key` when the answer has it as an object. */
export function fillMember<T>(value: unknown, key: string, defaults: Record<string, unknown>): T {
  if (!isObject(value) || !isObject(value[key])) return value as T;
  return { ...value, [key]: fill(value[key], defaults) } as T;
}
