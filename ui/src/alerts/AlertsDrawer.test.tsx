import { cleanup, screen, within } from '@testing-library/preact';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useConsole } from '../core/state';
import { loadCore } from '../core/testing';
import { json } from '../core/testing';
import { mountInConsole, settle } from '../common/testing/mountInConsole';
import { AlertsDrawer } from './AlertsDrawer';

beforeAll(loadCore);
beforeEach(() => {
  vi.stubGlobal('matchMedia', (query: string) => ({ matches: false, media: query, addEventListener() {}, removeEventListener() {} }));
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const wireAlert = (i: number, read: boolean) => ({
  id: `ev${i}`,
  camera_id: 'cam-1',
  type_id: 'camera_offline',
  occurred_at: new Date(Date.UTC(2026, 5, 1, 12, 0, 0) - i * 60_000).toISOString(),
  severity: 'critical',
  ...(read ? { acknowledged_at: '2026-06-01T13:00:00Z' } : {}),
});

/** Opened once the alerts are in, as a person opens it. */
function OpenedLater() {
  return useConsole().alerts.length > 0 ? <AlertsDrawer /> : null;
}

function mount(alerts: number, read: boolean) {
  mountInConsole(alerts > 0 ? <OpenedLater /> : <AlertsDrawer />, (r, path) => {
    if (path === '/v1/events' && r.path.includes('alerts=true'))
      return json(200, { items: Array.from({ length: alerts }, (_, i) => wireAlert(i, read)) });
    if (path === '/v1/system/alerts') return json(200, { items: [] });
  });
}

describe('AlertsDrawer', () => {
  it.each([
    ['something unread', false, 'Unread', false],
    ['everything read', true, 'All', true],
  ])('with %s it opens on the right tab and shows at most 50 camera alerts', async (_name, read, tab, markAllDisabled) => {
    mount(60, read);
    await settle();
    await settle();
    const drawer = screen.getByRole('dialog', { name: 'Alerts' });
    expect(within(drawer).getByRole('tab', { selected: true }).textContent).toContain(tab);
    expect(drawer.querySelectorAll('.alert-row').length).toBe(50);
    expect(within(drawer).getByRole<HTMLButtonElement>('button', { name: 'Mark all read' }).disabled).toBe(markAllDisabled);
  });

  it('shows the tab’s empty state when there is nothing', async () => {
    mount(0, false);
    await settle();
    expect(screen.getByText('No alerts')).toBeTruthy();
    expect(screen.getByText('What needs your attention appears here. Everything else your cameras saw is in Search.')).toBeTruthy();
  });
});
