import { describe, expect, it } from 'vitest';
import type { ConsoleSession } from '../core/wasm';
import { gateReducer, type GateAction, type GateState } from './gateState';

const old: ConsoleSession = { token: 'old', expires_at_ms: 1, username: 'ann', is_admin: true, must_change_password: false };
const next: ConsoleSession = { ...old, token: 'new' };

const signedIn: GateState = { session: old, expired: false, fresh: false };
const justSetUp: GateState = { session: old, expired: false, fresh: true };
const signedOut: GateState = { session: null, expired: false, fresh: false };
const ended: GateState = { session: null, expired: true, fresh: false };

describe('gateReducer', () => {
  it.each<[string, GateState, GateAction, GateState]>([
    ['a sign-in clears the ended notice', ended, { type: 'session', session: next }, { session: next, expired: false, fresh: false }],
    ['a new session after set-up is no longer fresh', justSetUp, { type: 'session', session: next }, { session: next, expired: false, fresh: false }],
    ['a first set-up is fresh', signedOut, { type: 'set-up', session: next }, { session: next, expired: false, fresh: true }],
    ['the recorder refusing the session ends it', justSetUp, { type: 'refused' }, ended],
    ['a check that finds no session ends it', justSetUp, { type: 'checked', session: null }, ended],
    ['a check that finds the session changes nothing', signedIn, { type: 'checked', session: old }, signedIn],
    ['a check after the refusal finds nothing to do', ended, { type: 'checked', session: null }, ended],
    ['a refusal after signing out is not an ended session', signedOut, { type: 'refused' }, signedOut],
    ['signing out shows no notice', justSetUp, { type: 'signed-out' }, signedOut],
  ])('%s', (_, state, action, expected) => {
    expect(gateReducer(state, action)).toEqual(expected);
  });
});
