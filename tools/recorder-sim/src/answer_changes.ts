// A recorder that answers a little differently from the fixtures, for tests
// that prove the console survives odd answers: for one route, its normal JSON
// answer is changed one way at a time. The changes are made from the answer
// itself: every member (walking into nested records and into the first
// element of each list) is removed, set to null and set to another type;
// texts also become a 10,000-character text or a word such as "constructor";
// lists become empty; and the whole answer may be an empty body or refused.
// A new route is covered without writing its cases.
import { sendJson, type SimRequest } from './http.js';
import type { Reply, Router } from './router.js';

type Key = string | number;

export type ChangeKind = 'removed' | 'null' | 'other_type' | 'long_text' | 'word' | 'empty_list' | 'empty_body' | 'refused';

export interface AnswerChange {
  /** Where in the answer: member names and list positions from the top; empty for the whole answer. */
  at: Key[];
  kind: ChangeKind;
}

const LONG_TEXT = 'long text '.repeat(1_000);
const WORD = 'constructor';

const isRecord = (x: unknown): x is Record<string, unknown> => typeof x === 'object' && x !== null && !Array.isArray(x);

/** A value of another JSON type than `x`. */
function otherType(x: unknown): unknown {
  if (typeof x === 'string') return 12345;
  if (typeof x === 'number') return String(x);
  if (typeof x === 'boolean') return String(x);
  if (Array.isArray(x)) return {};
  if (isRecord(x)) return 'text';
  return 0;
}

/** Every change of `answer`, in a fixed order: the whole answer first, then each member depth first. */
export function changesOf(answer: unknown): AnswerChange[] {
  const out: AnswerChange[] = [
    { at: [], kind: 'empty_body' },
    { at: [], kind: 'refused' },
    { at: [], kind: 'null' },
    { at: [], kind: 'other_type' },
  ];
  const walk = (value: unknown, at: Key[]) => {
    if (Array.isArray(value)) {
      if (value.length > 0) out.push({ at, kind: 'empty_list' });
      if (value.length > 0) member(value[0], [...at, 0], false);
    } else if (isRecord(value)) {
      for (const key of Object.keys(value)) member(value[key], [...at, key], true);
    }
  };
  const member = (value: unknown, at: Key[], removable: boolean) => {
    if (removable) out.push({ at, kind: 'removed' });
    if (value !== null) out.push({ at, kind: 'null' });
    out.push({ at, kind: 'other_type' });
    if (typeof value === 'string') out.push({ at, kind: 'long_text' }, { at, kind: 'word' });
    walk(value, at);
  };
  walk(answer, []);
  return out;
}

export function describeChange(change: AnswerChange): string {
  const where = change.at.length ? change.at.map((k) => (typeof k === 'number' ? `[${k}]` : `.${k}`)).join('').replace(/^\./, '') : 'the answer';
  return `${where}: ${change.kind.replace('_', ' ')}`;
}

/** `answer` with `change` made, as the reply to send. */
export function applyChange(answer: unknown, change: AnswerChange): Reply {
  if (change.at.length === 0) {
    if (change.kind === 'empty_body') return { status: 200, body: '', headers: { 'content-type': 'application/json' } };
    if (change.kind === 'refused') return { status: 500, json: { error: 'the recorder could not answer' } };
  }
  const copy = structuredClone(answer) as unknown;
  const replace = (old: unknown): unknown => {
    switch (change.kind) {
      case 'null':
        return null;
      case 'other_type':
        return otherType(old);
      case 'long_text':
        return LONG_TEXT;
      case 'word':
        return WORD;
      case 'empty_list':
        return [];
      default:
        return old;
    }
  };
  if (change.at.length === 0) return { json: replace(copy) };
  let parent: unknown = copy;
  for (const key of change.at.slice(0, -1)) parent = (parent as Record<Key, unknown>)[key];
  const last = change.at[change.at.length - 1];
  const holder = parent as Record<Key, unknown>;
  if (change.kind === 'removed') delete holder[last];
  else holder[last] = replace(holder[last]);
  return { json: copy };
}

/** Which change each route answers with, and the last normal answer of every route. */
export class AnswerChanges {
  private readonly chosen = new Map<string, number>();
  private readonly lastAnswers = new Map<string, unknown>();

  clear(): void {
    this.chosen.clear();
    this.lastAnswers.clear();
  }

  /** Called where the routes' answers are sent: the reply to send instead, or the same. */
  change(req: SimRequest, reply: Reply): Reply {
    if (reply.json === undefined || (reply.status ?? 200) >= 300) return reply;
    this.lastAnswers.set(req.path, reply.json);
    const index = this.chosen.get(req.path);
    if (index === undefined) return reply;
    const change = changesOf(reply.json)[index];
    return change ? { ...applyChange(reply.json, change), headers: reply.headers } : reply;
  }

  register(r: Router): void {
    // {path, change}: the route at `path` answers its normal answer with change number `change`; null goes back to normal.
    r.control('POST', '/__sim/answer-changes', ({ res, body }) => {
      const path = typeof body?.path === 'string' ? body.path : null;
      if (!path) return sendJson(res, 400, { error: 'expected {"path", "change"}' });
      const change = body?.change;
      if (typeof change === 'number') this.chosen.set(path, change);
      else this.chosen.delete(path);
      return sendJson(res, 200, { path, change: typeof change === 'number' ? change : null });
    });
    r.control('DELETE', '/__sim/answer-changes', ({ res }) => {
      this.chosen.clear();
      sendJson(res, 200, { ok: true });
    });
    // ?path=: the changes of the last normal answer of that route, in order.
    r.control('GET', '/__sim/answer-changes', ({ req, res }) => {
      const path = req.query.get('path') ?? '';
      const seen = this.lastAnswers.has(path);
      const changes = seen ? changesOf(this.lastAnswers.get(path)).map(describeChange) : [];
      sendJson(res, 200, { path, seen, changes });
    });
    r.onReset(() => this.clear());
  }
}
