import { act, renderHook } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import type { ConsoleEvent } from '../core/wasm';
import { MAX_OLDER_PAGES, mergeFresh } from './feedRules';
import { consoleEvent, eventRun, NOON } from '../core/testEvents';
import { useEventFeedFrom, type FetchEvents } from './useEventFeed';

const ids = (events: readonly ConsoleEvent[]) => events.map((e) => e.id);
const NONE_READ: ReadonlySet<string> = new Set();
const settle = () => act(async () => void (await new Promise((r) => setTimeout(r, 0))));

/** A recorder holding `all` (newest first); `honours` says whether it takes the "before" bound. */
function recorder(all: ConsoleEvent[], honours = true) {
  const asked: (number | null)[] = [];
  const fetchEvents: FetchEvents = async (_camera, limit, before) => {
    asked.push(before);
    const older = honours && before != null ? all.filter((e) => e.occurred_at_ms < before) : all;
    return older.slice(0, limit);
  };
  return { asked, fetchEvents };
}

describe('mergeFresh', () => {
  const listed = eventRun(4); // e0..e3, a second apart
  const fresh = (n: number, at: number) => consoleEvent({ id: `n${n}`, occurred_at_ms: at });
  it.each([
    ['a short page replaces the list and ends it', [fresh(1, NOON + 1000)], 3, true, ['n1'], false],
    ['a full page keeps older listed events and their paging', [fresh(1, NOON + 1000), listed[0], listed[1]], 3, false, ['n1', 'e0', 'e1', 'e2', 'e3'], false],
    ['a full page that holds everything listed keeps looking back', [fresh(1, NOON + 1000), ...listed], 5, false, ['n1', 'e0', 'e1', 'e2', 'e3'], true],
    ['listed events newer than the page’s last are dropped', [fresh(1, NOON - 1500)], 1, false, ['n1', 'e2', 'e3'], false],
  ])('%s', (_name, answer, page, more, expected, expectedMore) => {
    const merged = mergeFresh(answer, listed, page, more);
    expect(ids(merged.events)).toEqual(expected);
    expect(merged.more).toBe(expectedMore);
  });
});

describe('useEventFeed', () => {
  function mount(fetchEvents: FetchEvents, page = 100, latest: ConsoleEvent[] = [], held: ConsoleEvent[] = []) {
    const initialProps: { latest: ConsoleEvent[]; read?: ReadonlySet<string> } = { latest };
    return renderHook(({ latest: l, read = NONE_READ }) => useEventFeedFrom(fetchEvents, l, held, read, null, { page }), { initialProps });
  }

  it('pages back to the end of an honest recorder', async () => {
    const rec = recorder(eventRun(250));
    const { result } = mount(rec.fetchEvents);
    await settle();
    expect([result.current.events.length, result.current.more]).toEqual([100, true]);
    act(() => result.current.loadMore());
    await settle();
    act(() => result.current.loadMore());
    await settle();
    expect([result.current.events.length, result.current.more, result.current.busy]).toEqual([250, false, false]);
    expect(new Set(ids(result.current.events)).size).toBe(250);
    expect(rec.asked).toEqual([null, NOON - 99_000, NOON - 199_000]);
  });

  it('steps 1 ms back past a full page of events already listed', async () => {
    // 150 events at one moment and 50 older ones, from a recorder whose bound includes its moment.
    const all = [...eventRun(150, NOON).map((e) => ({ ...e, occurred_at_ms: NOON })), ...eventRun(50, NOON - 60_000).map((e, i) => ({ ...e, id: `o${i}` }))];
    const asked: (number | null)[] = [];
    const inclusive: FetchEvents = async (_c, limit, before) => {
      asked.push(before);
      return all.filter((e) => before == null || e.occurred_at_ms <= before).slice(0, limit);
    };
    const { result } = mount(inclusive);
    await settle();
    act(() => result.current.loadMore());
    await settle();
    expect(asked).toEqual([null, NOON, NOON - 1]);
    expect([result.current.events.length, result.current.more]).toEqual([150, false]);
  });

  it('stops asking a recorder that ignores the bound and ends the feed', async () => {
    const rec = recorder(eventRun(300), false);
    const { result } = mount(rec.fetchEvents);
    await settle();
    act(() => result.current.loadMore());
    await settle();
    expect(rec.asked.length).toBe(1 + MAX_OLDER_PAGES);
    expect([result.current.events.length, result.current.more, result.current.busy, result.current.error]).toEqual([100, false, false, null]);
    act(() => result.current.loadMore());
    await settle();
    expect(rec.asked.length).toBe(1 + MAX_OLDER_PAGES);
  });

  it('a failed older page ends the feed with its error; reload starts again', async () => {
    let fail = false;
    const rec = recorder(eventRun(250));
    const flaky: FetchEvents = (...args) => (fail ? Promise.reject(new Error('down')) : rec.fetchEvents(...args));
    const { result } = mount(flaky);
    await settle();
    fail = true;
    act(() => result.current.loadMore());
    await settle();
    expect([result.current.events.length, result.current.more, (result.current.error as Error).message]).toEqual([100, false, 'down']);
    fail = false;
    act(() => result.current.reload());
    await settle();
    expect([result.current.events.length, result.current.more, result.current.error]).toEqual([100, true, null]);
  });

  it('takes in fresh events when the console state sees a new one, and hands out the state’s copy', async () => {
    const all = eventRun(3);
    const rec = recorder(all);
    const { result, rerender } = mount(rec.fetchEvents, 100, [all[0]]);
    await settle();
    const arrived = consoleEvent({ id: 'new', occurred_at_ms: NOON + 5000, acknowledged: false });
    all.unshift(arrived);
    rerender({ latest: [{ ...arrived, acknowledged: true }] });
    await settle();
    expect(ids(result.current.events)).toEqual(['new', 'e0', 'e1', 'e2']);
    expect(result.current.events[0].acknowledged).toBe(true);
  });

  it('shows an event marked read as read even when the console state does not hold it', async () => {
    const rec = recorder(eventRun(3).map((e) => ({ ...e, acknowledged: false })));
    const { result, rerender } = mount(rec.fetchEvents);
    await settle();
    rerender({ latest: [], read: new Set(['e2']) });
    expect(result.current.events.map((e) => e.acknowledged)).toEqual([false, false, true]);
  });

  it('drops the answer of a first page that was replaced', async () => {
    const answers: ((events: ConsoleEvent[]) => void)[] = [];
    const slow: FetchEvents = () => new Promise((resolve) => answers.push(resolve));
    const { result } = mount(slow);
    act(() => result.current.reload());
    answers[1](eventRun(2));
    await settle();
    answers[0](eventRun(5));
    await settle();
    expect(result.current.events.length).toBe(2);
  });
});
