// Saving the folder's order, one request at a time: moves made while a save
// runs only replace the pending order, and the running save picks up the
// newest, so the last order shown is the one that stays.
import { moveInOrder } from './folderRules';

export interface OrderSaverDeps {
  save: (ids: string[]) => Promise<unknown>;
  /** Reads the investigation again; resolves once the new one is shown. */
  reload: () => Promise<unknown>;
  failed: (error: unknown) => void;
  /** Told whenever the pending order changes (null once stored or dropped). */
  changed: (pending: string[] | null) => void;
}

export function createOrderSaver(deps: OrderSaverDeps) {
  let pending: string[] | null = null;
  let running = false;
  const setPending = (next: string[] | null) => {
    pending = next;
    deps.changed(next);
  };

  async function run(): Promise<void> {
    if (running) return;
    running = true;
    try {
      for (;;) {
        const order = pending;
        if (!order) return;
        await deps.save(order);
        if (pending !== order) continue;
        await deps.reload();
        if (pending === order) {
          setPending(null);
          return;
        }
      }
    } catch (error) {
      // The recorder's own order shows again.
      setPending(null);
      await deps.reload().catch(() => undefined);
      deps.failed(error);
    } finally {
      running = false;
    }
  }

  return {
    pending: () => pending,
    /** Moves an item one place from the pending order, else `current`; returns the save under way. */
    move(current: readonly string[], id: string, step: -1 | 1): Promise<void> {
      const next = moveInOrder(pending ?? current, id, step);
      if (!next) return Promise.resolve();
      setPending(next);
      return run();
    },
  };
}

export type OrderSaver = ReturnType<typeof createOrderSaver>;
