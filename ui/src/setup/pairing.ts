// Pairing a new recorder with an account: ask for a code, then ask the
// recorder every 2 s whether the code was used, until it gives the new
// owner's session. Kept apart from the screen so that its timing can be
// driven by a test clock.
import { errorStatus, isGatewayError } from '../core/errors';
import type { ConsoleSession } from '../core/wasm';
import type { PairingCode } from '../core/api';
import { expiresAtOf } from './expiry';

export const FINISH_MS = 2_000;

export interface PairingState {
  /** The last pairing answer, or null. */
  pairing: PairingCode | null;
  /** The last failure of asking for a code. */
  error: unknown;
  busy: boolean;
  /** The recorder said that this code was replaced (set-up opened elsewhere). */
  replaced: boolean;
  expiresAt: number | null;
}

export interface PairingDeps {
  pairingCode: () => Promise<PairingCode | null>;
  /** Null while the code was not used yet. */
  finish: (setupToken: string) => Promise<ConsoleSession | null>;
  /** The new owner's session, given once. */
  onSession: (session: ConsoleSession) => void;
  /** The recorder is set up already: sign in instead. */
  onSignIn: () => void;
  /** The recorder can't reach the cloud service. */
  onOffline: () => void;
  onChange: (state: PairingState) => void;
}

export const INITIAL_PAIRING: PairingState = { pairing: null, error: null, busy: false, replaced: false, expiresAt: null };

export class PairingFlow {
  private state = INITIAL_PAIRING;
  private asking = false;
  private finishing = false;
  private finished = false;
  private stopped = false;
  private timer: ReturnType<typeof setInterval> | undefined;
  /** Grows with every new token, so that an old token's answers change nothing. */
  private generation = 0;

  constructor(private readonly deps: PairingDeps) {}

  /** Asks for a code (never twice at once). */
  async ask(): Promise<void> {
    if (this.asking || this.stopped || this.finished) return;
    this.asking = true;
    this.stopPolling();
    this.set({ busy: true, error: null, replaced: false });
    try {
      // An empty answer is a code without a token: nothing to poll.
      const answer = (await this.deps.pairingCode()) ?? {};
      if (this.stopped) return;
      this.set({ pairing: answer, expiresAt: expiresAtOf(answer, Date.now()) });
      this.startPolling();
    } catch (error) {
      if (this.stopped) return;
      const status = errorStatus(error);
      if (status === 409) this.deps.onSignIn();
      else if (isGatewayError(error)) this.deps.onOffline();
      else this.set({ pairing: null, error });
    } finally {
      this.asking = false;
      if (!this.stopped) this.set({ busy: false });
    }
  }

  /** The view is gone: nothing more is asked or reported. */
  stop(): void {
    this.stopped = true;
    this.stopPolling();
  }

  private set(change: Partial<PairingState>): void {
    this.state = { ...this.state, ...change };
    this.deps.onChange(this.state);
  }

  private stopPolling(): void {
    clearInterval(this.timer);
    this.timer = undefined;
    this.generation++;
  }

  private startPolling(): void {
    this.stopPolling();
    const token = this.state.pairing?.setup_token;
    if (typeof token !== 'string' || token === '' || this.state.replaced) return;
    const generation = this.generation;
    this.timer = setInterval(() => void this.tick(token, generation), FINISH_MS);
  }

  private async tick(token: string, generation: number): Promise<void> {
    if (this.finishing || this.finished || this.stopped) return;
    this.finishing = true;
    try {
      const session = await this.deps.finish(token);
      if (this.stopped || this.finished || session === null) return;
      // A session is the new owner's whichever code gave it.
      this.finished = true;
      this.stopPolling();
      this.deps.onSession(session);
    } catch (error) {
      if (this.stopped || this.finished || generation !== this.generation) return;
      const status = errorStatus(error);
      if (status === 410) void this.ask();
      else if (status === 401 || status === 404) {
        this.stopPolling();
        this.set({ replaced: true });
      } else if (status === 409) {
        this.stopPolling();
        this.deps.onSignIn();
      }
      // Anything else: the next tick tries again.
    } finally {
      this.finishing = false;
    }
  }
}
