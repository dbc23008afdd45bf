import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Extension } from '../../core/api/extensions';
import { ToastProvider } from '../../kit';
import { ExtensionCard } from './ExtensionCard';

const api = {
  aiConnections: vi.fn(async () => [] as unknown[]),
  patchExtension: vi.fn(async (id: string, body: Record<string, unknown>) => ({ ...bridge, id, ...body })),
};
let writer = true;
vi.mock('../../core/state', () => ({ useConsoleAccess: () => ({ api, can: () => writer }) }));

afterEach(() => {
  cleanup();
  vi.clearAllMocks();
  writer = true;
});

const bridge: Extension = {
  id: 'bridge',
  name: 'Bridge',
  summary: 'Brings cameras in.',
  section: 'camera_bridges',
  enabled: true,
  settings: { host: 'old.local', port: 554, connection_id: 'c1' },
  settings_schema: {
    'x-order': ['host', 'port', 'connection_id'],
    properties: {
      host: { type: 'string', title: 'Address', minLength: 1 },
      port: { type: 'integer', title: 'Port', minimum: 1, maximum: 65535 },
      connection_id: { type: 'string', title: 'Connection', format: 'ai-connection' },
    },
  },
  requirements: [{ label: 'A camera', met: false, detail: 'Add one' }],
  status: { state: 'needs_setup', detail: 'Enter the address.' },
};

const mount = (ext = bridge, onChange = vi.fn()) =>
  render(
    <ToastProvider>
      <ExtensionCard ext={ext} onChange={onChange} onStale={vi.fn()} />
    </ToastProvider>,
  );

describe('ExtensionCard', () => {
  it('checks edits, drops one typed back, and saves only the edited keys converted', async () => {
    const onChange = vi.fn();
    mount(bridge, onChange);
    expect(screen.queryByLabelText('Connection')).toBeNull();
    expect(screen.getByRole('list', { name: 'What this needs' }).textContent).toBe('A camera (missing) · Add one');

    const port = screen.getByLabelText('Port');
    fireEvent.input(port, { target: { value: '12.5' } });
    expect(screen.getByText('Enter a whole number from 1 to 65535.')).toBeTruthy();
    expect(screen.getByRole<HTMLButtonElement>('button', { name: 'Save' }).disabled).toBe(true);

    fireEvent.input(port, { target: { value: '554' } });
    expect(screen.queryByRole('button', { name: 'Save' })).toBeNull();

    fireEvent.input(screen.getByLabelText('Address'), { target: { value: '   ' } });
    expect(screen.getByText('This cannot be empty.')).toBeTruthy();
    fireEvent.input(screen.getByLabelText('Address'), { target: { value: ' new.local ' } });
    fireEvent.input(port, { target: { value: '8554' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(onChange).toHaveBeenCalled());
    expect(api.patchExtension).toHaveBeenCalledWith('bridge', { settings: { host: 'new.local', port: 8554 } });
    expect(await screen.findByText('Saved')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Save' })).toBeNull();
  });

  it('keeps the edits when the recorder refuses them', async () => {
    api.patchExtension.mockRejectedValueOnce(new Error('the port is taken'));
    mount();
    fireEvent.input(screen.getByLabelText('Port'), { target: { value: '80' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByText('the port is taken')).toBeTruthy();
    expect(screen.getByLabelText<HTMLInputElement>('Port').value).toBe('80');
    expect(screen.getByRole('button', { name: 'Save' })).toBeTruthy();
  });

  it('lets a reader see the form but change nothing', () => {
    writer = false;
    mount();
    expect(screen.getByRole<HTMLButtonElement>('switch', { name: 'Bridge: on' }).disabled).toBe(true);
    expect(screen.getByLabelText<HTMLInputElement>('Port').disabled).toBe(true);
  });

  it('warns when it is on without a detail while something it needs is missing', () => {
    mount({ ...bridge, status: { state: 'running' } });
    expect(screen.getByText('This is on, but something it needs is missing.')).toBeTruthy();
  });
});
