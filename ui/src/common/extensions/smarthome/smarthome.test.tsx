import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { Extension, MqttStatus } from '../../../core/api/extensions';
import { loadCore } from '../../../core/testing';
import { ToastProvider } from '../../../kit';
import { goodToKnow, mqttSettings, statusLine, testHint } from './mqttRules';
import { SmartHomePanel } from './SmartHomePanel';

const api = {
  mqttStatus: vi.fn(async (): Promise<MqttStatus | null> => ({ state: 'connected', password_set: false, cameras: [] })),
  setMqttPassword: vi.fn(async () => {}),
  testMqtt: vi.fn(async () => ({ ok: true })),
};
vi.mock('../../../core/state', () => ({ useConsoleAccess: () => ({ api }) }));

beforeAll(loadCore);
afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

const ext = (settings: Record<string, unknown>, status: Extension['status'] = { state: 'running' }): Extension => ({
  id: 'mqtt',
  name: 'Smart home',
  summary: '',
  section: 'integrations',
  enabled: true,
  settings,
  requirements: [],
  status,
});

describe('smart-home rules', () => {
  const NOW = Date.parse('2024-11-14T15:00:00Z');
  it.each([
    [{ state: 'connected', since: '2024-11-14T13:05:00Z' }, { state: 'running' }, 'Connected since 08:05'],
    [{ state: 'connected', since: '2024-11-12T13:05:00Z' }, { state: 'running' }, 'Connected since Nov 12, 08:05'],
    [{ state: 'connected' }, { state: 'running' }, 'Connected'],
    [{ state: 'connected', since: '2024-11-14T13:05:00Z' }, { state: 'running', metrics: [{ label: 'Connected since', value: '08:05' }] }, null],
    [{ state: 'connecting' }, { state: 'running', detail: 'Connecting to the broker.' }, null],
    [{ state: 'connecting' }, { state: 'running' }, 'Connecting to the broker.'],
    [{ state: 'error', detail: 'Refused' }, { state: 'error', detail: 'Refused' }, null],
    [{ state: 'error', detail: 'Refused' }, { state: 'error' }, 'Refused'],
    [{ state: 'error' }, { state: 'error' }, null],
    [{ state: 'off' }, { state: 'off' }, null],
  ] as const)('status line %#', (status, card, text) =>
    expect(statusLine({ cameras: [], ...status }, card as Extension['status'], NOW)?.text ?? null).toBe(text),
  );

  it('hints at what the test needs, and tells unencrypted brokers apart', () => {
    expect(testHint(mqttSettings(ext({ host: ' ' })), false)).toBe('Enter the broker address and save first.');
    expect(testHint(mqttSettings(ext({ host: 'broker' })), true)).toBe('Save your changes first: the test uses what is saved.');
    expect(testHint(mqttSettings(ext({ host: 'broker' })), false)).toMatch(/^Connects once/);
    const unencrypted = 'Not encrypted: the password and the messages cross your network in the clear.';
    expect(goodToKnow(mqttSettings(ext({ tls: 'off' })))).toContain(unencrypted);
    expect(goodToKnow(mqttSettings(ext({})))).toContain(unencrypted);
    expect(goodToKnow(mqttSettings(ext({ tls: 'verify' })))).not.toContain(unencrypted);
  });
});

describe('SmartHomePanel', () => {
  const show = (e: Extension, unsaved = false) =>
    render(
      <ToastProvider>
        <SmartHomePanel ext={e} unsaved={unsaved} mayChange />
      </ToastProvider>,
    );

  it('shows nothing for a recorder without the integration', async () => {
    api.mqttStatus.mockResolvedValueOnce(null);
    const { container } = show(ext({ host: 'broker' }));
    await waitFor(() => expect(api.mqttStatus).toHaveBeenCalled());
    await waitFor(() => expect(container.textContent).toBe(''));
  });

  it('refuses a 200-character password of three-byte characters, and sends a fitting one once', async () => {
    show(ext({ host: 'broker', username: 'home' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Set password' }));
    const field = screen.getByLabelText<HTMLInputElement>('Broker password');
    expect(field.type).toBe('password');
    expect(field.getAttribute('autocomplete')).toBe('new-password');
    fireEvent.input(field, { target: { value: '€'.repeat(200) } });
    expect(screen.getByText('The password may be at most 256 bytes.')).toBeTruthy();
    expect(screen.getByRole<HTMLButtonElement>('button', { name: 'Set password' }).disabled).toBe(true);
    fireEvent.input(field, { target: { value: '€'.repeat(85) } });
    fireEvent.click(screen.getByRole('button', { name: 'Set password' }));
    await waitFor(() => expect(screen.getByText('Password set')).toBeTruthy());
    expect(api.setMqttPassword.mock.calls).toEqual([['€'.repeat(85)]]);
    expect(screen.queryByLabelText('Broker password')).toBeNull();
  });

  it('counts a failed test request as a failed result, and forgets the result when the settings change', async () => {
    api.testMqtt.mockRejectedValueOnce({ kind: 'network', message: 'socket closed' });
    const panel = (e: Extension) => (
      <ToastProvider>
        <SmartHomePanel ext={e} unsaved={false} mayChange />
      </ToastProvider>
    );
    const { rerender } = render(panel(ext({ host: 'broker' })));
    fireEvent.click(await screen.findByRole('button', { name: 'Test connection' }));
    expect(await screen.findByText('Cannot reach the recorder.')).toBeTruthy();
    rerender(panel(ext({ host: 'broker.lan' })));
    await waitFor(() => expect(screen.queryByText('Cannot reach the recorder.')).toBeNull());
  });

  it('holds the test back while edits are unsaved', async () => {
    show(ext({ host: 'broker' }), true);
    expect(await screen.findByText('Save your changes first: the test uses what is saved.')).toBeTruthy();
    expect(screen.getByRole<HTMLButtonElement>('button', { name: 'Test connection' }).disabled).toBe(true);
  });
});
