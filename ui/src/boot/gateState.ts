// The session gate's states: signed out (with or without the notice that the
// session ended), signed in, and signed in right after this page set the
// recorder up.
import type { ConsoleSession } from '../core/wasm';

export interface GateState {
  session: ConsoleSession | null;
  /** The last session ended by itself (expiry or the recorder's refusal), not by signing out. */
  expired: boolean;
  /** The recorder was set up in this page just now. */
  fresh: boolean;
}

export type GateAction =
  | { type: 'session'; session: ConsoleSession }
  | { type: 'set-up'; session: ConsoleSession }
  | { type: 'refused' }
  | { type: 'checked'; session: ConsoleSession | null }
  | { type: 'signed-out' };

export function gateStart(session: ConsoleSession | null): GateState {
  return { session, expired: false, fresh: false };
}

const ended: GateState = { session: null, expired: true, fresh: false };

export function gateReducer(state: GateState, action: GateAction): GateState {
  switch (action.type) {
    case 'session':
      return { session: action.session, expired: false, fresh: false };
    case 'set-up':
      return { session: action.session, expired: false, fresh: true };
    // Only a session the gate still holds can end by itself: whichever of the
    // refusal and the periodic check comes second finds nothing to do, and a
    // late refusal after signing out doesn't claim the session ran out.
    case 'refused':
      return state.session !== null ? ended : state;
    case 'checked':
      return action.session === null && state.session !== null ? ended : state;
    case 'signed-out':
      return { session: null, expired: false, fresh: false };
  }
}
