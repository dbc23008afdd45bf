// The page's start with its loaders replaced: which application each address
// runs, the failure screens, and the reload when the kiosk address comes or goes.
import { cleanup, screen } from '@testing-library/preact';
import { render } from 'preact';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { THEME_KEY } from '../kit';
import { loadCore } from '../core/testing';
import { SESSION_KEY } from '../core/session';
import { bootConsole, type BootDeps } from './boot';
import { takeSettledSetupCheck } from './earlySetupCheck';

beforeAll(loadCore);

const TOKEN = 'A'.repeat(43);
const roots: HTMLElement[] = [];
const listeners: (() => void)[] = [];

afterEach(() => {
  for (const root of roots.splice(0)) {
    render(null, root);
    root.remove();
  }
  for (const off of listeners.splice(0)) off();
  cleanup();
  vi.restoreAllMocks();
  localStorage.clear();
  takeSettledSetupCheck();
  document.documentElement.removeAttribute('data-theme');
});

function start(hash: string, deps: Partial<BootDeps> = {}) {
  const root = document.createElement('div');
  document.body.append(root);
  roots.push(root);
  const added = vi.spyOn(window, 'addEventListener');
  const calls = {
    loadCore: vi.fn(async () => {}),
    loadKiosk: vi.fn(async () => ({ Kiosk: () => <p>wall</p> })),
    loadSharedClip: vi.fn(async () => ({ mountSharedClip: (el: HTMLElement, token: string) => render(<p>clip {token}</p>, el) })),
    askSetupStatus: vi.fn(async (): Promise<unknown> => ({ setup_required: true })),
    reload: vi.fn(),
  };
  const done = bootConsole(
    { signedIn: () => <p>console</p>, firstRunSetup: () => <p>set-up</p> },
    { root, hash, ...calls, ...deps },
  );
  for (const [type, listener] of added.mock.calls) listeners.push(() => window.removeEventListener(type, listener as EventListener));
  added.mockRestore();
  return { done, ...calls };
}

describe('bootConsole', () => {
  it('applies the stored theme before anything loads', () => {
    localStorage.setItem(THEME_KEY, 'light');
    start('#/live', { loadCore: () => new Promise(() => {}) });
    expect(document.documentElement.getAttribute('data-theme')).toBe('light');
  });

  it('a shared-clip address mounts the clip page without the core module', async () => {
    const { done, loadCore } = start(`#/shared/${TOKEN}`);
    await done;
    expect(screen.getByText(`clip ${TOKEN}`)).toBeTruthy();
    expect(loadCore).not.toHaveBeenCalled();
  });

  it('a kiosk address starts the wall screen after the core module', async () => {
    const { done, loadCore } = start('#kiosk/x');
    await done;
    expect(loadCore).toHaveBeenCalledOnce();
    expect(screen.getByText('wall')).toBeTruthy();
  });

  it.each<[string, string, Partial<BootDeps>, string, string]>([
    ['the shared-clip part', `#/shared/${TOKEN}`, { loadSharedClip: () => Promise.reject(new Error('offline')) }, 'This page could not load', 'Check your connection and reload the page.'],
    ['the core module', '#/live', { loadCore: () => Promise.reject(new Error('no wasm')) }, 'Torvena could not start', 'This browser could not load the application core (WebAssembly). Reload the page, or try a current browser.'],
    ['the wall screen', '#/kiosk', { loadKiosk: () => Promise.reject(new Error('offline')) }, 'Torvena could not start', 'This browser could not load the application core (WebAssembly). Reload the page, or try a current browser.'],
  ])('when %s cannot load, the failure screen says so', async (_, hash, deps, heading, text) => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    await start(hash, deps).done;
    expect(screen.getByRole('heading', { name: heading })).toBeTruthy();
    expect(screen.getByText(text)).toBeTruthy();
    expect(screen.queryByRole('button')).toBeNull();
    expect(logged).toHaveBeenCalledOnce();
  });

  it.each([
    ['#kiosk/x', '#/live', true],
    ['#/live', '#/kiosk', true],
    ['#/live', '#/playback', false],
    ['#/kiosk', '#kiosk/2', false],
  ])('moving from %s to %s reloads: %s', async (from, to, reloads) => {
    history.replaceState(null, '', from);
    const { done, reload } = start(from);
    await done;
    history.replaceState(null, '', to);
    window.dispatchEvent(new HashChangeEvent('hashchange'));
    expect(reload).toHaveBeenCalledTimes(reloads ? 1 : 0);
  });

  const storedSession = (expiresAtMs: number) =>
    JSON.stringify({ token: 't', expires_at_ms: expiresAtMs, username: 'ann', is_admin: false, must_change_password: false });

  it.each<[string, string, string | null, boolean]>([
    ['no stored session', '#/live', null, true],
    ['a stored session that has run out', '#/', storedSession(1_000), true],
    ['a stored session still valid', '#/live', storedSession(Date.now() + 3_600_000), false],
    ['the cloud sign-in return', '#/auth/cloud?code=c&state=s', null, false],
    ['the wall screen', '#kiosk', null, false],
  ])('with %s, the set-up check starts beside the core module: %s', async (_, hash, stored, early) => {
    if (stored) localStorage.setItem(SESSION_KEY, stored);
    let coreReady = () => {};
    const { done, askSetupStatus } = start(hash, { loadCore: () => new Promise<void>((resolve) => (coreReady = resolve)) });
    expect(askSetupStatus).toHaveBeenCalledTimes(early ? 1 : 0);
    // The sign-in frame is already on the page while the core loads.
    expect(document.querySelector('.signin-band') !== null).toBe(early);
    coreReady();
    await done;
  });

  it('the sign-in flow goes on from the early answer without asking again', async () => {
    const { done, askSetupStatus } = start('#/live');
    await done;
    expect(await screen.findByText('set-up')).toBeTruthy();
    expect(askSetupStatus).toHaveBeenCalledOnce();
  });

  it('an early check that fails leads to the sign-in screen', async () => {
    const { done } = start('#/live', { askSetupStatus: () => Promise.reject(new Error('not JSON')) });
    await done;
    expect(await screen.findByRole('heading', { name: 'Sign in' })).toBeTruthy();
  });
});
