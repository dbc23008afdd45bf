// A new recorder's first set-up, all without a session: the pairing code and
// its finishing, the local administrator password and "Find my recorder".
// Once the recorder is set up every one of them answers 409. The "pairing"
// machine plays the account side: {claim: true} uses the code, {expire:
// true} makes it run out.
import { rfc3339 } from '../http.js';
import { failure, ok, type Router } from '../router.js';
import type { SimState } from '../state.js';
import { signedInAnswer } from './auth.js';

const CODE_MS = 10 * 60_000;
const MIN_PASSWORD = 8;

const alreadySetUp = () => failure(409, 'the recorder is already set up');
const owner = (state: SimState) => state.users.find((u) => u.username === 'admin');

function newCode(state: SimState) {
  const n = ++state.setup.codes;
  if (state.setup.pairing) state.setup.replaced.push(state.setup.pairing.setup_token);
  state.setup.pairing = {
    code: `SIM-${String(1000 + n)}`,
    setup_token: `setup-token-${n}`,
    expires_at: rfc3339(Date.now() + CODE_MS),
    claimed: false,
    expired: false,
  };
  return state.setup.pairing;
}

function finishSetUp(state: SimState, paired: boolean) {
  state.identity.setup_required = false;
  state.paired = paired;
  state.setup.pairing = null;
  state.setup.announce = false;
}

export default function setup(r: Router): void {
  r.anonymous('POST', '/v1/setup/pairing-code', ({ state }) => {
    if (!state.identity.setup_required) return alreadySetUp();
    const { code, setup_token, expires_at } = newCode(state);
    return ok({ code, setup_token, expires_at, claim_url: `https://app.torvena.com/claim/${code}` });
  });

  r.anonymous('POST', '/v1/setup/finish', ({ state, body }) => {
    if (!state.identity.setup_required) return alreadySetUp();
    const token = typeof body?.setup_token === 'string' ? body.setup_token : '';
    const pairing = state.setup.pairing;
    if (!pairing || pairing.setup_token !== token) return failure(404, 'no such set-up code; it was replaced');
    if (pairing.expired) return failure(410, 'the set-up code ran out');
    if (!pairing.claimed) return { status: 202, json: { waiting: true } };
    const user = owner(state);
    if (!user) return failure(500, 'no owner account');
    finishSetUp(state, true);
    return ok(signedInAnswer(state, user));
  });

  r.anonymous('POST', '/v1/setup/local-password', ({ state, body }) => {
    if (!state.identity.setup_required) return alreadySetUp();
    const password = typeof body?.password === 'string' ? body.password : '';
    if (password.length < MIN_PASSWORD) return failure(400, `the password needs at least ${MIN_PASSWORD} characters`);
    const user = owner(state);
    if (!user) return failure(500, 'no owner account');
    user.password = password;
    user.must_change_password = false;
    finishSetUp(state, false);
    return ok(signedInAnswer(state, user));
  });

  r.anonymous('GET', '/v1/setup/announce', ({ state }) =>
    state.identity.setup_required ? ok({ enabled: state.setup.announce }) : alreadySetUp(),
  );

  r.anonymous('PUT', '/v1/setup/announce', ({ state, body }) => {
    if (!state.identity.setup_required) return alreadySetUp();
    if (typeof body?.enabled !== 'boolean') return failure(400, 'enabled must be true or false');
    state.setup.announce = body.enabled;
    return ok({ enabled: state.setup.announce });
  });

  r.machine('pairing', (state, body) => {
    const pairing = state.setup.pairing;
    if (!pairing) return { pairing: null };
    if (body?.expire === true) pairing.expired = true;
    else pairing.claimed = true;
    return { code: pairing.code, claimed: pairing.claimed, expired: pairing.expired };
  });
}
