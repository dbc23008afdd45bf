// Sign-in through the cloud account: the authorisation address with a proof
// key, and the pending sign-in kept in session storage until the return page
// takes it. The recorder exchanges the returned code; the console only keeps
// the verifier and forwards the code with it.

export const CLOUD_SIGNIN_KEY = 'torvena.cloud-signin';

/** The recorder's description of the cloud sign-in (`torvena` in its providers answer). */
export interface CloudProvider {
  available: boolean;
  authorize_url: string;
  recorder_id: string;
}

export interface PendingCloudSignIn {
  state: string;
  verifier: string;
  redirect_uri: string;
}

// 128 bits make the state unguessable; 256 bits of verifier give the longest
// proof key the exchange accepts from 43 characters.
const STATE_BYTES = 16;
const VERIFIER_BYTES = 32;

const CALLBACK_HASH = /^#\/?auth\/cloud(?:[?/]|$)/;

/** The return address registered with the cloud service: this page's origin, then "/#/auth/cloud". */
export function cloudRedirectUri(origin: string = location.origin): string {
  return `${origin}/#/auth/cloud`;
}

export function isCloudCallback(hash: string = location.hash): boolean {
  return CALLBACK_HASH.test(hash);
}

export function base64url(bytes: Uint8Array): string {
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

/** Compares two texts in a time that depends only on their length. */
export function constantTimeEqual(a: string, b: string): boolean {
  if (a.length !== b.length) return false;
  let difference = 0;
  for (let i = 0; i < a.length; i++) difference |= a.charCodeAt(i) ^ b.charCodeAt(i);
  return difference === 0;
}

function randomText(bytes: number): string {
  return base64url(crypto.getRandomValues(new Uint8Array(bytes)));
}

export const INVALID_CLOUD_ADDRESS = 'The recorder gave an address for Torvena that is not valid.';

/** The address to send the browser to; stores the pending sign-in first. Fails with a sentence. */
export async function beginCloudSignIn(provider: CloudProvider): Promise<string> {
  let address: URL;
  try {
    address = new URL(provider.authorize_url);
  } catch {
    throw new Error(INVALID_CLOUD_ADDRESS);
  }
  const localHttp = address.protocol === 'http:' && (address.hostname === 'localhost' || address.hostname === '127.0.0.1');
  if (address.protocol !== 'https:' && !localHttp) {
    throw new Error('The recorder gave an address for Torvena that is not https.');
  }

  // Web Crypto's digest exists only on secure origins.
  if (typeof crypto === 'undefined' || !crypto.subtle) {
    throw new Error('This browser can only sign in with Torvena over https.');
  }
  const pending: PendingCloudSignIn = {
    state: randomText(STATE_BYTES),
    verifier: randomText(VERIFIER_BYTES),
    redirect_uri: cloudRedirectUri(),
  };
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(pending.verifier));
  try {
    sessionStorage.setItem(CLOUD_SIGNIN_KEY, JSON.stringify(pending));
  } catch {
    throw new Error('This browser does not let the page keep what the sign-in needs. Allow site storage, or use your password.');
  }

  const query = address.searchParams;
  const parameters: [string, string][] = [
    ['recorder', provider.recorder_id],
    ['redirect_uri', pending.redirect_uri],
    ['state', pending.state],
    ['code_challenge', base64url(new Uint8Array(digest))],
    ['code_challenge_method', 'S256'],
  ];
  for (const [name] of parameters) query.delete(name);
  for (const [name, value] of parameters) query.append(name, value);
  return address.toString();
}

/** Reads and removes the pending sign-in; null unless it is whole. */
export function takeCloudSignInState(): PendingCloudSignIn | null {
  try {
    const text = sessionStorage.getItem(CLOUD_SIGNIN_KEY);
    sessionStorage.removeItem(CLOUD_SIGNIN_KEY);
    if (text == null) return null;
    const value = JSON.parse(text) as Partial<Record<keyof PendingCloudSignIn, unknown>> | null;
    if (!value || typeof value.state !== 'string' || typeof value.verifier !== 'string' || typeof value.redirect_uri !== 'string')
      return null;
    return { state: value.state, verifier: value.verifier, redirect_uri: value.redirect_uri };
  } catch {
    return null;
  }
}

/** The cloud member of a providers answer, or null when the recorder offers no cloud sign-in. */
export function cloudProvider(providers: unknown): CloudProvider | null {
  const member = typeof providers === 'object' && providers !== null ? (providers as Record<string, unknown>).torvena : null;
  if (typeof member !== 'object' || member === null) return null;
  const m = member as Record<string, unknown>;
  return {
    available: m.available === true,
    authorize_url: typeof m.authorize_url === 'string' ? m.authorize_url : '',
    recorder_id: typeof m.recorder_id === 'string' ? m.recorder_id : '',
  };
}
