// The kiosk's start: pair when the screen has no device id yet, then sign in
// with the stored key. One pass at a time; a loop another one superseded
// stops without touching the state.
import { RecorderBackend } from '../core/backend';
import type { ConsoleSession } from '../core/wasm';
import { deviceSignIn } from './deviceSignIn';
import type { ScreenKey } from './keyStore';
import type { PairingRequest, ScreenLink } from './link';
import { pairingEnd, POLL_GRACE_MS, POLL_MS, retryDelay, UNPAIRED_WAIT_MS } from '../core/screenPairing';

export type KioskState =
  | { kind: 'start' }
  | { kind: 'unsupported' }
  | { kind: 'pairing'; request: PairingRequest; endsAt: number; trouble: boolean }
  | { kind: 'signing'; retryAt: number | null; error: unknown }
  | { kind: 'wall'; backend: RecorderBackend; session: ConsoleSession };

export interface KeyStore {
  load: () => Promise<ScreenKey | null>;
  save: (key: ScreenKey) => Promise<void>;
  forget: () => Promise<void>;
  create: () => Promise<ScreenKey>;
}

export interface LoopDeps {
  link: ScreenLink;
  store: KeyStore;
  name: string;
  now: () => number;
  sleep: (ms: number) => Promise<void>;
  /** Sets the state, unless this loop was superseded. */
  set: (state: KioskState) => void;
  /** Whether this loop still owns the kiosk. */
  current: () => boolean;
}

const kindOf = (error: unknown) => (error as { kind?: string } | null)?.kind;

class Superseded extends Error {}

/** Runs until a wall is shown or the loop is superseded. */
export async function runKioskLoop(deps: LoopDeps): Promise<void> {
  const { link, store, now, set } = deps;
  const still = () => {
    if (!deps.current()) throw new Superseded();
  };
  const wait = async (ms: number) => {
    await deps.sleep(ms);
    still();
  };
  let key = await store.load().catch(() => null);
  let failures = 0;
  let last: KioskState = { kind: 'start' };
  const show = (state: KioskState) => {
    set(state);
    last = state;
  };
  try {
    for (;;) {
      still();
      let signing = false;
      try {
        key ??= await store.create();
        still();
        while (!key.deviceId) {
          const request = await link.request(deps.name, key.publicKey);
          still();
          const endsAt = pairingEnd(request.expires_at, now());
          let trouble = false;
          failures = 0;
          show({ kind: 'pairing', request, endsAt, trouble });
          while (now() < endsAt + POLL_GRACE_MS) {
            await wait(POLL_MS);
            let status;
            try {
              status = await link.poll(request.request_id);
            } catch {
              status = null;
            }
            still();
            if (!status !== trouble) {
              trouble = !status;
              show({ kind: 'pairing', request, endsAt, trouble });
            }
            if (status?.status === 'expired') break;
            if (status?.status === 'approved') {
              key = { ...key, deviceId: status.device_id || request.request_id };
              await store.save(key);
              break;
            }
          }
        }
        signing = true;
        show({ kind: 'signing', retryAt: null, error: null });
        const session = await deviceSignIn(link, key);
        still();
        // The session lives in this page's memory only: a stored one would sign in whoever opens the console here.
        set({ kind: 'wall', backend: new RecorderBackend(session, { save: () => {} }), session });
        return;
      } catch (error) {
        if (error instanceof Superseded) throw error;
        if (signing && kindOf(error) === 'unauthorized') {
          // The recorder no longer knows this screen: a new key and a new code.
          await store.forget().catch(() => {});
          key = null;
          await wait(UNPAIRED_WAIT_MS);
          continue;
        }
        const delay = retryDelay(failures++);
        // An unreachable recorder while a code is shown keeps the code up, with the trouble line.
        const shown = last as KioskState;
        if (shown.kind === 'pairing' && kindOf(error) === 'network') show({ ...shown, trouble: true });
        else show({ kind: 'signing', retryAt: now() + delay, error });
        await wait(delay);
      }
    }
  } catch (error) {
    if (!(error instanceof Superseded)) throw error;
  }
}
