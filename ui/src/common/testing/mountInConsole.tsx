// Test support: a piece of the console mounted in the real console state over
// a scripted recorder.
import type { ComponentChildren } from 'preact';
import { act, render } from '@testing-library/preact';
import { vi } from 'vitest';
import { RecorderBackend, type TransportRequest } from '../../core/backend';
import { ConsoleProvider } from '../../core/state';
import { json, recording, session } from '../../core/testing';
import { ToastProvider } from '../../kit';

export type Answer = (request: TransportRequest, path: string, body: unknown) => Response | undefined;

/** The console state's own loads answered empty, everything else by `answer` (404 when it has nothing). */
export function mountInConsole(node: ComponentChildren, answer: Answer) {
  vi.stubGlobal('EventSource', class { close() {} });
  const rec = recording((r) => {
    const path = r.path.split('?')[0];
    const body = typeof r.body === 'string' ? JSON.parse(r.body) : undefined;
    const given = answer(r, path, body);
    if (given) return given;
    if (path === '/v1/auth/me') return json(200, { user: { camera_scope: 'all' }, permissions: ['system.settings.write'] });
    if (path === '/v1/cameras' || path === '/v1/events') return json(200, { items: [] });
    return json(404, { error: 'not here' });
  });
  const s = session();
  const backend = new RecorderBackend(s, { transport: rec.transport });
  render(
    <ToastProvider>
      <ConsoleProvider backend={backend} session={s}>
        {node}
      </ConsoleProvider>
    </ToastProvider>,
  );
  return rec;
}

export const settle = () => act(async () => void (await new Promise((r) => setTimeout(r, 0))));
