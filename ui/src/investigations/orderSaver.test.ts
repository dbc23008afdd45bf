// The order saver with requests the test answers by hand: one save at a time,
// the newest order picked up, and a failure dropping the local order.
import { describe, expect, it, vi } from 'vitest';
import { createOrderSaver } from './orderSaver';

function deferred() {
  let resolve!: () => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<void>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function harness() {
  const saves: { ids: string[]; answer: ReturnType<typeof deferred> }[] = [];
  const reloads: ReturnType<typeof deferred>[] = [];
  const shown: (string[] | null)[] = [];
  const failed = vi.fn();
  const saver = createOrderSaver({
    save: (ids) => {
      const answer = deferred();
      saves.push({ ids, answer });
      return answer.promise;
    },
    reload: () => {
      const answer = deferred();
      reloads.push(answer);
      return answer.promise;
    },
    failed,
    changed: (pending) => shown.push(pending),
  });
  return { saver, saves, reloads, shown, failed };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('createOrderSaver', () => {
  it('sends one order at a time and ends with the last one shown', async () => {
    const { saver, saves, reloads, shown } = harness();
    const done = saver.move(['a', 'b', 'c'], 'a', 1);
    expect(saves.map((s) => s.ids)).toEqual([['b', 'a', 'c']]);
    // A second move while the first save runs only replaces the pending order.
    void saver.move(['a', 'b', 'c'], 'a', 1);
    expect(saver.pending()).toEqual(['b', 'c', 'a']);
    expect(saves).toHaveLength(1);

    saves[0].answer.resolve();
    await settle();
    expect(saves.map((s) => s.ids)).toEqual([['b', 'a', 'c'], ['b', 'c', 'a']]);
    expect(reloads).toHaveLength(0);
    saves[1].answer.resolve();
    await settle();
    reloads[0].resolve();
    await done;
    expect(saver.pending()).toBeNull();
    expect(shown.at(-2)).toEqual(['b', 'c', 'a']);
    expect(shown.at(-1)).toBeNull();
  });

  it('saves again when a move arrives during the reload', async () => {
    const { saver, saves, reloads } = harness();
    const done = saver.move(['a', 'b'], 'b', -1);
    saves[0].answer.resolve();
    await settle();
    void saver.move(['b', 'a'], 'b', 1);
    reloads[0].resolve();
    await settle();
    expect(saves.map((s) => s.ids)).toEqual([['b', 'a'], ['a', 'b']]);
    saves[1].answer.resolve();
    await settle();
    reloads[1].resolve();
    await done;
    expect(saver.pending()).toBeNull();
  });

  it('drops the pending order after a failed save, reloads and reports it', async () => {
    const { saver, saves, reloads, failed } = harness();
    const done = saver.move(['a', 'b'], 'a', 1);
    saves[0].answer.reject('refused');
    await settle();
    expect(saver.pending()).toBeNull();
    reloads[0].resolve();
    await done;
    expect(failed).toHaveBeenCalledWith('refused');
    // The next move starts again from the recorder's order.
    void saver.move(['a', 'b'], 'b', -1);
    expect(saves.at(-1)!.ids).toEqual(['b', 'a']);
  });

  it('does nothing for a move that would leave the list', async () => {
    const { saver, saves } = harness();
    await saver.move(['a', 'b'], 'a', -1);
    expect(saves).toHaveLength(0);
  });
});
