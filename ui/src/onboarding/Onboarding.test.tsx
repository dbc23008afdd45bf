// The wizard over the real console state and a scripted recorder.
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { RecorderBackend, type TransportRequest } from '../core/backend';
import { ConsoleProvider } from '../core/state';
import { json, loadCore, recording, session } from '../core/testing';
import { Onboarding } from './Onboarding';

beforeAll(loadCore);

interface Recorder {
  health?: () => Response;
  devices?: object;
  probe?: () => Response | Promise<Response>;
}

function mount({ health = () => json(200, { overall: 'healthy' }), devices = {}, probe = () => json(200, { items: [] }) }: Recorder) {
  const answers: Record<string, (r: TransportRequest) => Response | Promise<Response>> = {
    '/v1/health': health,
    '/v1/storage-volumes': () => json(200, { items: [{ id: 'v1', status: 'healthy', mount_path: '/srv', capacity_bytes: 100, used_bytes: 10 }] }),
    '/v1/auth/devices': () => json(200, devices),
    '/v1/discovery/probe': probe,
    '/v1/cameras': () => json(200, { items: [] }),
    '/v1/events': () => json(200, { items: [] }),
  };
  const rec = recording((r) => (answers[r.path.split('?')[0]] ?? (() => json(200, {})))(r));
  const backend = new RecorderBackend(session(), { transport: rec.transport });
  const onDone = vi.fn();
  render(
    <ConsoleProvider backend={backend} session={session()}>
      <Onboarding onDone={onDone} />
    </ConsoleProvider>,
  );
  return { sent: rec.sent, onDone };
}

const click = (name: string) => act(() => void fireEvent.click(screen.getByRole('button', { name })));

/** Through the introduction and the finished system check to the first camera. */
async function toFirstCamera() {
  await click('Next');
  await screen.findByText('Free space');
  await click('Next');
}

beforeEach(() => vi.stubGlobal('EventSource', class { close() {} }));
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  sessionStorage.clear();
});

describe('Onboarding', () => {
  it('a recorder that does not answer can still be passed, and "Check again" asks again', async () => {
    const { sent } = mount({ health: () => json(503, { error: 'down' }) });
    await click('Next');
    expect(await screen.findByText('Not responding')).toBeTruthy();
    expect(screen.getByText('/srv')).toBeTruthy();
    await click('Check again');
    await waitFor(() => expect(sent.filter((r) => r.path === '/v1/health')).toHaveLength(2));
    expect(await screen.findByRole('button', { name: 'Next' })).toBeTruthy();
  });

  it('with no cameras anywhere the only way on is "Skip for now", ending with none connected', async () => {
    mount({});
    await toFirstCamera();
    expect(await screen.findByText('No new devices found on the network')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Next' })).toBeNull();
    await click('Skip for now');
    expect(screen.getByText('No cameras are connected yet. Add them under Devices when you are ready.')).toBeTruthy();
  });

  it('an account-linked recorder suggests an offline password that opens the sign-in settings', async () => {
    const { onDone } = mount({
      devices: { cloud_linked: true, offline_password_can_set: true, offline_password_set: false },
    });
    await toFirstCamera();
    await screen.findByText('No new devices found on the network');
    await click('Skip for now');
    await click('Set an offline password');
    expect(sessionStorage.getItem('torvena.settings.section')).toBe('signin');
    expect(location.hash).toBe('#/settings/signin');
    expect(onDone).toHaveBeenCalledOnce();
  });

  it('a failed scan is shown with a retry, and a device already a camera is never offered', async () => {
    let scans = 0;
    mount({
      probe: () =>
        ++scans === 1
          ? json(500, { error: 'probe failed' })
          : json(200, { items: [{ endpoint_reference: 'a', model: 'Cam A' }, { endpoint_reference: 'b', model: 'Cam B', matched_camera_id: 'c1' }] }),
    });
    await toFirstCamera();
    expect(await screen.findByText('Probe failed')).toBeTruthy();
    await click('Try again');
    expect(await screen.findByText('Cam A')).toBeTruthy();
    expect(screen.queryByText('Cam B')).toBeNull();
  });
});
