// Pieces every API group is built from: the request verbs, paths with their
// parameters encoded, queries and the "absent" answers of missing features.
// Each verb hands its answer to the group's decoder (./decode), so what a
// screen receives is exactly the type the group declares.
import type { RecorderBackend } from '../backend';
import { isMissingEndpoint } from '../errors';
import { items, type Reader } from './decode';

export { isObject } from './decode';

/** A request body: the caller's object, sent as JSON. */
export type Body = Record<string, unknown>;
/** An answer whose content no screen reads (an acknowledgement, a deletion). */
export type Done = unknown;

export type Progress = (sentBytes: number, totalBytes: number) => void;

/** Turns a whole answer into its declared type, or throws the request layer's error for an unreadable answer. */
export type Decode<T> = (answer: unknown) => T;

/** A verb with a body: with a decoder it answers the decoded type, without one an answer no screen reads. */
export interface SendWithBody {
  (path: string, body?: unknown): Promise<Done>;
  <T>(path: string, body: unknown, decode: Decode<T>): Promise<T>;
}

/** The JSON request verbs of one backend; no answer reaches a screen undecoded. */
export interface Requests {
  backend: RecorderBackend;
  get: <T>(path: string, decode: Decode<T>) => Promise<T>;
  post: SendWithBody;
  put: SendWithBody;
  patch: SendWithBody;
  del: { (path: string): Promise<Done>; <T>(path: string, decode: Decode<T>): Promise<T> };
  /** The answer's `items`, each read by `read`. */
  list: <T>(path: string, read: Reader<T | undefined>, what: string) => Promise<T[]>;
}

export function requests(backend: RecorderBackend): Requests {
  const send = async <T>(method: string, path: string, body: unknown, decode?: Decode<T>): Promise<T> => {
    const answer = await backend.raw(method, path, body);
    return decode ? decode(answer) : (answer as T);
  };
  const withBody =
    (method: string): SendWithBody =>
    <T>(path: string, body?: unknown, decode?: Decode<T>) =>
      send(method, path, body, decode);
  return {
    backend,
    get: (path, decode) => send('GET', path, undefined, decode),
    post: withBody('POST'),
    put: withBody('PUT'),
    patch: withBody('PATCH'),
    del: <T>(path: string, decode?: Decode<T>) => send('DELETE', path, undefined, decode),
    list: (path, read, what) => send('GET', path, undefined, items(read, what)),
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
