// Reading the recorder's answers into the types the API groups declare.
// An answer is read once, where its group receives it: a member of another
// type than declared reads as absent, absent members take their empty value,
// and only a missing member the record cannot do without makes the whole
// answer unreadable. Screens then read typed fields and never guard them.
import type { ApiError } from '../wasm';

/** Reads one value: the declared type, or undefined when it is absent or of another type. */
export type Reader<T> = (x: unknown) => T;

/** Readers for each member of `T`; a member whose type has no `undefined` needs a reader that always answers. */
export type Fields<T> = { [K in keyof T]-?: Reader<T[K]> };

/** Thrown inside a reading; `answer` turns it into the request layer's error. */
class Unreadable {
  constructor(readonly member: string) {}
}

export function isObject(x: unknown): x is Record<string, unknown> {
  return typeof x === 'object' && x !== null && !Array.isArray(x);
}

export const text: Reader<string | undefined> = (x) => (typeof x === 'string' ? x : undefined);
export const num: Reader<number | undefined> = (x) => (typeof x === 'number' && Number.isFinite(x) ? x : undefined);
export const bool: Reader<boolean | undefined> = (x) => (typeof x === 'boolean' ? x : undefined);
/** Any JSON value, kept as it came (data whose content is really open). */
export const raw: Reader<unknown> = (x) => x;
/** An object kept as it came: a maker's vendor data, an extension's own settings. */
export const open: Reader<Record<string, unknown> | undefined> = (x) => (isObject(x) ? x : undefined);

/** One of `words`; any other text reads as absent. */
export function oneOf<W extends string>(...words: W[]): Reader<W | undefined> {
  const known = new Set<unknown>(words);
  return (x) => (known.has(x) ? (x as W) : undefined);
}

/** The value, or `empty` when it is absent or of another type. */
export function or<T>(read: Reader<T | undefined>, empty: T): Reader<T> {
  return (x) => {
    const value = read(x);
    return value === undefined ? empty : value;
  };
}

/** The members most records have, with their empty values: a text, a switch, a count. */
export const str = or(text, '');
export const flag = or(bool, false);
export const count = or(num, 0);

/** Null stays null (the recorder's "none"); anything else is read by `read`. */
export function nullable<T>(read: Reader<T | undefined>): Reader<T | null | undefined> {
  return (x) => (x === null ? null : read(x));
}

/** A list; an element that can't be read is left out. */
export function list<T>(read: Reader<T | undefined>): Reader<T[] | undefined> {
  return (x) => {
    if (!Array.isArray(x)) return undefined;
    const out: T[] = [];
    for (const element of x) {
      const value = read(element);
      if (value !== undefined) out.push(value);
    }
    return out;
  };
}

/** A list, or the empty list. */
export const listOr = <T>(read: Reader<T | undefined>): Reader<T[]> => or(list(read), []);

/** An object whose keys are open and whose values are read by `read`; other values are left out. */
export function dict<T>(read: Reader<T | undefined>): Reader<Record<string, T> | undefined> {
  return (x) => {
    if (!isObject(x)) return undefined;
    const out: Record<string, T> = {};
    for (const key of Object.keys(x)) {
      const value = read(x[key]);
      if (value !== undefined) out[key] = value;
    }
    return out;
  };
}

/** A value the record cannot do without: when absent, the whole answer is unreadable. */
export function needed<T>(read: Reader<T | undefined>, member: string): Reader<T> {
  return (x) => {
    const value = read(x);
    if (value === undefined) throw new Unreadable(member);
    return value;
  };
}

/** The usual key of a record: a text it cannot do without. */
export const id = needed(text, 'id');

/**
 * A record of exactly the declared members: each read by its reader, members
 * that read as absent left out, other members dropped. Anything but an object
 * reads as absent.
 */
export function record<T>(fields: Fields<T>): Reader<T | undefined> {
  const keys = Object.keys(fields) as (keyof T & string)[];
  const readers = keys.map((key) => fields[key] as Reader<unknown>);
  return (x) => {
    if (!isObject(x)) return undefined;
    const out: Record<string, unknown> = {};
    for (let i = 0; i < keys.length; i++) {
      const key = keys[i];
      const value = readers[i](Object.hasOwn(x, key) ? x[key] : undefined);
      if (value !== undefined) out[key] = value;
    }
    return out as T;
  };
}

/** A record that is always there: when absent or not an object, every member takes its empty value. */
export function filled<T>(read: Reader<T | undefined>): Reader<T> {
  return (x) => read(isObject(x) ? x : {}) as T;
}

const unreadable = (message: string): ApiError => ({ kind: 'malformed', message });

/**
 * The decoder of a whole answer: an answer that is not what `read` expects,
 * or that lacks a member the record cannot do without, is the request
 * layer's error for an answer it cannot read.
 */
export function answer<T>(read: Reader<T | undefined>, what: string): (x: unknown) => T {
  return (x) => {
    let value: T | undefined;
    try {
      value = read(x);
    } catch (error) {
      if (error instanceof Unreadable) throw unreadable(`expected ${what} with its ${error.member}`);
      throw error;
    }
    if (value === undefined) throw unreadable(`expected ${what}`);
    return value;
  };
}

/** The answer's `items`, each read by `read`; an answer without them is the empty list. */
export function items<T>(read: Reader<T | undefined>, what: string): (x: unknown) => T[] {
  return answer((x) => listOr(read)(isObject(x) ? x.items : undefined), what);
}
