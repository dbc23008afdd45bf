import { afterEach, describe, expect, it, vi } from 'vitest';
import { beginCloudSignIn, CLOUD_SIGNIN_KEY, cloudRedirectUri, constantTimeEqual, takeCloudSignInState } from './cloud';

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  sessionStorage.clear();
});

const provider = (authorize_url: string) => ({ available: true, authorize_url, recorder_id: 'rec-1' });

async function sha256url(text: string): Promise<string> {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text)));
  return Buffer.from(digest).toString('base64url');
}

describe('beginCloudSignIn', () => {
  it.each([
    ['not an address', 'The recorder gave an address for Torvena that is not valid.'],
    ['', 'The recorder gave an address for Torvena that is not valid.'],
    ['http://192.168.1.20/authorize', 'The recorder gave an address for Torvena that is not https.'],
    ['http://localhost.evil.example/authorize', 'The recorder gave an address for Torvena that is not https.'],
    ['javascript:alert(1)', 'The recorder gave an address for Torvena that is not https.'],
  ])('refuses %j', async (address, sentence) => {
    await expect(beginCloudSignIn(provider(address))).rejects.toThrow(sentence);
    expect(sessionStorage.getItem(CLOUD_SIGNIN_KEY)).toBeNull();
  });

  it.each(['https://cloud.example/authorize', 'http://127.0.0.1:9000/authorize', 'http://localhost/authorize'])(
    'accepts %s',
    async (address) => {
      expect(await beginCloudSignIn(provider(address))).toMatch(new RegExp(`^${address}\\?`));
    },
  );

  it('stores the proof key and asks for its challenge, replacing parameters of the same name', async () => {
    const address = new URL(await beginCloudSignIn(provider('https://cloud.example/authorize?lang=en&state=old&recorder=x')));
    const pending = JSON.parse(sessionStorage.getItem(CLOUD_SIGNIN_KEY)!);
    expect(pending.state).toMatch(/^[A-Za-z0-9_-]{22}$/);
    expect(pending.verifier).toMatch(/^[A-Za-z0-9_-]{43}$/);
    expect(pending.redirect_uri).toBe(cloudRedirectUri());
    expect([...address.searchParams]).toEqual([
      ['lang', 'en'],
      ['recorder', 'rec-1'],
      ['redirect_uri', cloudRedirectUri()],
      ['state', pending.state],
      ['code_challenge', await sha256url(pending.verifier)],
      ['code_challenge_method', 'S256'],
    ]);
  });

  it('says so when the page may not keep the pending sign-in', async () => {
    vi.stubGlobal('sessionStorage', {
      setItem: () => {
        throw new Error('quota');
      },
    });
    await expect(beginCloudSignIn(provider('https://cloud.example/a'))).rejects.toThrow(
      'This browser does not let the page keep what the sign-in needs. Allow site storage, or use your password.',
    );
  });
});

describe('takeCloudSignInState', () => {
  const whole = { state: 's', verifier: 'v', redirect_uri: 'r' };
  it.each([
    ['a whole record', JSON.stringify(whole), whole],
    ['a missing verifier', JSON.stringify({ state: 's', redirect_uri: 'r' }), null],
    ['a state that is not text', JSON.stringify({ ...whole, state: 1 }), null],
    ['not JSON', '{', null],
    ['null', 'null', null],
  ])('%s gives %o and is removed', (_, stored, expected) => {
    sessionStorage.setItem(CLOUD_SIGNIN_KEY, stored);
    expect(takeCloudSignInState()).toEqual(expected);
    expect(sessionStorage.getItem(CLOUD_SIGNIN_KEY)).toBeNull();
    expect(takeCloudSignInState()).toBeNull();
  });
});

describe('constantTimeEqual', () => {
  it.each([
    ['abc', 'abc', true],
    ['abc', 'abd', false],
    ['', '', true],
    ['abc', 'abcd', false],
    ['a', '', false],
  ])('%j and %j: %s', (a, b, equal) => {
    expect(constantTimeEqual(a, b)).toBe(equal);
  });

  it('reads every character, even after a difference', () => {
    const read = vi.spyOn(String.prototype, 'charCodeAt');
    constantTimeEqual('xbcdef', 'abcdef');
    expect(read).toHaveBeenCalledTimes(12);
    read.mockClear();
    constantTimeEqual('abc', 'abcd');
    expect(read).not.toHaveBeenCalled();
  });
});
