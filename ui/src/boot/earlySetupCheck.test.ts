import { afterEach, describe, expect, it, vi } from 'vitest';
import { askSetupStatus, askSetupStatusAtOnce } from './earlySetupCheck';

describe('the set-up check asked from the first lines of the page', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    localStorage.clear();
  });

  const recorder = () => {
    let n = 0;
    const fetch = vi.fn(async () => new Response(JSON.stringify({ asked: ++n }), { status: 200 }));
    vi.stubGlobal('fetch', fetch);
    return fetch;
  };

  it('is the start-up’s answer once; any later check asks the recorder again', async () => {
    const fetch = recorder();
    askSetupStatusAtOnce('#/live');
    expect(fetch).toHaveBeenCalledTimes(1);
    expect(await askSetupStatus()).toEqual({ asked: 1 });
    expect(await askSetupStatus()).toEqual({ asked: 2 });
    expect(fetch).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['a stored session that may still be good', '#/live', { token: 't', expires_at_ms: Date.now() + 60_000 }],
    ['the cloud sign-in’s return', '#/auth/cloud?code=x&state=y', null],
  ])('is not asked with %s', (_name, hash, stored) => {
    if (stored) localStorage.setItem('torvena.session', JSON.stringify({ username: 'a', is_admin: true, must_change_password: false, ...stored }));
    const fetch = recorder();
    askSetupStatusAtOnce(hash);
    expect(fetch).not.toHaveBeenCalled();
  });
});
