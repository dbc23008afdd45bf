// The shell over the real console state and a scripted recorder: global
// keys, the page title, the limited account, counts, the phone layout and a
// screen that fails.
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { RecorderBackend, type TransportRequest } from '../core/backend';
import { ConsoleProvider } from '../core/state';
import { loadCore } from '../core/testing';
import { json, recording, session } from '../core/testing';
import { ConsoleShell } from './ConsoleShell';
import { sectionEntry, type SectionEntry } from './sections';

beforeAll(loadCore);

interface Recorder {
  limited?: boolean;
  site?: string;
  alerts?: number;
}

function answers({ limited = false, site = 'Shop', alerts = 0 }: Recorder) {
  return (r: TransportRequest) => {
    const path = r.path.split('?')[0];
    if (path === '/v1/auth/me')
      return json(200, { user: { camera_scope: limited ? 'listed' : 'all' }, permissions: ['system.settings.write'] });
    if (path === '/v1/system/settings') return json(200, { settings: { site_name: site } });
    if (path === '/v1/system/alerts')
      return json(200, { items: Array.from({ length: alerts }, (_, i) => ({ id: `a${i}`, acknowledged: false })) });
    if (path === '/v1/system/info') return json(200, { version: '1.35.0' });
    if (path === '/v1/cameras' || path === '/v1/events') return json(200, { items: [] });
    return json(200, {});
  };
}

function PasswordStub({ onClose }: { onClose: () => void }) {
  return (
    <div role="dialog" aria-label="Change password">
      <button onClick={onClose}>Cancel</button>
    </div>
  );
}

let phone = false;
const signOut = vi.fn();

async function mount(hash: string, recorder: Recorder = {}) {
  history.replaceState(null, '', hash);
  const rec = recording(answers(recorder));
  const s = { ...session(), username: 'ann' };
  const backend = new RecorderBackend(s, { transport: rec.transport });
  render(
    <ConsoleProvider backend={backend} session={s}>
      <ConsoleShell onSignOut={signOut} changePasswordDialog={PasswordStub} />
    </ConsoleProvider>,
  );
  await settle();
}

const settle = () => act(async () => void (await new Promise((r) => setTimeout(r, 0))));
const press = (key: string, init: KeyboardEventInit = {}, target: EventTarget = document.body) =>
  act(() => void target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init })));
const heading = () => document.querySelector('.topbar-title')?.textContent;
const current = () => screen.getAllByRole('button').find((b) => b.getAttribute('aria-current') === 'page')?.getAttribute('aria-label');

beforeEach(() => {
  phone = false;
  vi.stubGlobal('EventSource', class { close() {} });
  vi.stubGlobal('matchMedia', (query: string) => ({
    matches: phone,
    media: query,
    addEventListener() {},
    removeEventListener() {},
  }));
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('global keys', () => {
  it.each([
    ['1', {}, 'Live'],
    ['2', {}, 'Playback'],
    ['3', {}, 'Search'],
    ['/', {}, 'Search'],
    ['4', {}, 'Map'],
    ['1', { ctrlKey: true }, 'Storage and retention'],
    ['2', { altKey: true }, 'Storage and retention'],
    ['x', {}, 'Storage and retention'],
  ])('%s with %j shows %s', async (key, init, shown) => {
    await mount('#/storage');
    await press(key, init);
    expect(heading()).toBe(shown);
    expect(current()).toBe(shown);
  });

  it('ignores keys typed in a field', async () => {
    await mount('#/map');
    const field = document.body.appendChild(document.createElement('input'));
    await press('3', {}, field);
    expect(heading()).toBe('Map');
    field.remove();
  });

  it('S toggles the alerts drawer, ? opens the list, and no key works while a shell dialog is open', async () => {
    await mount('#/live');
    const alerts = screen.getByRole('button', { name: 'Alerts' });
    await press('S');
    expect(alerts.getAttribute('aria-pressed')).toBe('true');
    await press('s');
    expect(alerts.getAttribute('aria-pressed')).toBe('false');

    await press('?');
    expect(screen.getByRole('dialog', { name: 'Keyboard shortcuts' })).toBeTruthy();
    await press('2');
    expect(heading()).toBe('Live');
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));

    fireEvent.click(screen.getByRole('button', { name: /ann/i }));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Change password' }));
    expect(screen.getByRole('dialog', { name: 'Change password' })).toBeTruthy();
    await press('?');
    expect(screen.queryByRole('dialog', { name: 'Keyboard shortcuts' })).toBeNull();
  });
});

describe('frame', () => {
  it.each([
    ['Shop', 'Map · Shop'],
    ['', 'Map · Torvena'],
  ])('site %j gives the title %s', async (site, title) => {
    await mount('#/map', { site });
    expect(document.title).toBe(title);
  });

  it('sends a limited account away from the extensions and hides them', async () => {
    await mount('#/extensions', { limited: true });
    expect(location.hash).toBe('#/live');
    expect(heading()).toBe('Live');
    expect(screen.queryByRole('button', { name: 'Extensions' })).toBeNull();
  });

  it('lists every section but the alerts in the rail, and counts past 99 as 99+', async () => {
    await mount('#/live', { alerts: 150 });
    const rail = screen.getByRole('navigation', { name: 'Sections' });
    const names = within(rail).getAllByRole('button').map((b) => b.getAttribute('aria-label'));
    expect(names).toEqual([
      'Live', 'Playback', 'Search', 'Map', 'Assistant', 'Investigations', 'Devices', 'Storage and retention',
      'Extensions', 'Users', 'Alerts, 150 unread', 'System health', 'Settings',
    ]);
    expect(screen.getByRole('button', { name: 'Alerts, 150 unread' }).textContent).toBe('99+');
  });

  it("fetches the section's screen when shown and leaves it alone while the shell's dialogs and drawer change", async () => {
    const map: SectionEntry = sectionEntry('map');
    const loadScreen = map.loadScreen;
    let renders = 0;
    map.loadScreen = async () => () => {
      renders++;
      return <p>the map</p>;
    };
    try {
      await mount('#/map');
      expect(screen.getByText('the map')).toBeTruthy();
      const shown = renders;
      await press('?');
      await press('s');
      expect(screen.getByRole('dialog', { name: 'Keyboard shortcuts' })).toBeTruthy();
      expect(renders).toBe(shown);
    } finally {
      map.loadScreen = loadScreen;
    }
  });

  it('contains a failing screen, and another section recovers', async () => {
    const map: SectionEntry = sectionEntry('map');
    const loadScreen = map.loadScreen;
    map.loadScreen = async () => () => {
      throw new Error('map broke');
    };
    vi.spyOn(console, 'error').mockImplementation(() => {});
    try {
      await mount('#/map');
      expect(screen.getByText('This screen stopped working')).toBeTruthy();
      expect(screen.getByText('map broke')).toBeTruthy();
      await press('1');
      expect(screen.queryByText('This screen stopped working')).toBeNull();
    } finally {
      map.loadScreen = loadScreen;
    }
  });
});

describe('phone layout', () => {
  it('has a tab bar and a More sheet in place of the rail', async () => {
    phone = true;
    await mount('#/storage');
    expect(document.querySelector('.app.phone')).toBeTruthy();
    expect(document.querySelector('.rail')).toBeNull();
    expect(heading()).toBe('Storage');
    const tabs = within(screen.getByRole('navigation', { name: 'Sections' })).getAllByRole('button');
    expect(tabs.map((b) => b.getAttribute('aria-label'))).toEqual(['Live', 'Playback', 'Alerts', 'Assistant', 'More']);
    expect(current()).toBe('More');

    fireEvent.click(screen.getByRole('button', { name: 'More' }));
    await settle();
    const sheet = screen.getByRole('dialog', { name: 'More sections' });
    expect(heading()).toBe('More');
    expect(within(sheet).getByText('Administrator · Shop')).toBeTruthy();
    expect(within(sheet).getByText('Torvena 1.35.0')).toBeTruthy();
    const rows = within(sheet).getAllByRole('button').map((b) => b.textContent);
    expect(rows).toContain('Users');
    expect(rows).not.toContain('Live');

    fireEvent.click(within(sheet).getByText('Users'));
    expect(screen.queryByRole('dialog', { name: 'More sections' })).toBeNull();
    expect(heading()).toBe('Users');

    fireEvent.click(screen.getByRole('button', { name: 'Playback' }));
    expect(document.querySelector('.app.phone.bare')).toBeTruthy();
  });

  it('keeps the keys working after a "?" that has no list to show', async () => {
    phone = true;
    await mount('#/live');
    await press('?');
    expect(screen.queryByRole('dialog', { name: 'Keyboard shortcuts' })).toBeNull();
    await press('4');
    expect(heading()).toBe('Map');
  });
});
