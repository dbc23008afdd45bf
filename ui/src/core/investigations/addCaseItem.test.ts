// The one retry of an item whose time the recorder finds ahead of its clock.
import { describe, expect, it, vi } from 'vitest';
import { addCaseItemWithRetry, type ItemBody } from './addCaseItem';

const FUTURE = { kind: 'http', status: 400, message: 'Time lies In The Future of the recorder' };
const OTHER = { kind: 'http', status: 400, message: 'camera unknown' };
const t = (s: number) => new Date(Date.UTC(2026, 2, 3, 12, 0, s)).toISOString();

describe('addCaseItemWithRetry', () => {
  it.each<[string, ItemBody, unknown[], ItemBody | null, 'ok' | unknown]>([
    ['a snapshot moves its moment 15 s earlier', { kind: 'snapshot', camera_id: 'c', from: t(58) }, [FUTURE], { kind: 'snapshot', camera_id: 'c', from: t(43) }, 'ok'],
    ['a 60 s clip moves its end 15 s earlier', { kind: 'clip', camera_id: 'c', from: t(0), to: t(60) }, [FUTURE], { kind: 'clip', camera_id: 'c', from: t(0), to: t(45) }, 'ok'],
    ['a 15 s clip has nothing left and fails with the first error', { kind: 'clip', from: t(0), to: t(15) }, [FUTURE], null, FUTURE],
    ['an event keeps its body', { kind: 'event', event_id: 'e' }, [FUTURE], { kind: 'event', event_id: 'e' }, 'ok'],
    ['another refusal is not retried', { kind: 'snapshot', from: t(0) }, [OTHER], null, OTHER],
    ['the second refusal is the result', { kind: 'snapshot', from: t(58) }, [FUTURE, FUTURE], { kind: 'snapshot', from: t(43) }, FUTURE],
  ])('%s', async (_, body, refusals, retried, outcome) => {
    const calls: ItemBody[] = [];
    const api = {
      addCaseItem: vi.fn(async (_id: string, sent: Record<string, unknown>) => {
        calls.push(sent as ItemBody);
        const refusal = refusals[calls.length - 1];
        if (refusal) throw refusal;
        return { id: 'item', kind: sent.kind as string, text: '' };
      }),
    };
    const result = addCaseItemWithRetry(api, 'case-1', body);
    if (outcome === 'ok') await expect(result).resolves.toMatchObject({ id: 'item' });
    else await expect(result).rejects.toBe(outcome);
    expect(calls).toEqual(retried ? [body, retried] : [body]);
  });
});
