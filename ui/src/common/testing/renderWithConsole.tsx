// Test support: a storage piece rendered over the real console state and a
// scripted recorder that records what it was sent.
import type { ComponentChildren } from 'preact';
import { act, render } from '@testing-library/preact';
import { RecorderBackend, type TransportRequest } from '../../core/backend';
import { ConsoleProvider } from '../../core/state';
import { json, recording, session } from '../../core/testing';
import { ToastProvider } from '../../kit';

const EVERYTHING = ['storage.manage', 'clip.list', 'clip.create', 'clip.download', 'clip.delete', 'clip.share', 'camera.update'];

/**
 * Answers by path; anything not listed answers `{}`. An answer that is a
 * function is called for each request and gives a JSON value or a whole
 * response (a failure, or one held back until the test lets it go).
 */
export type Answers = Record<string, unknown>;

function answerWith(value: unknown, request: TransportRequest): Response | Promise<Response> {
  if (typeof value !== 'function') return json(200, value);
  return Promise.resolve((value as (r: TransportRequest) => unknown)(request)).then((v) => (v instanceof Response ? v : json(200, v)));
}

export async function renderWithConsole(ui: ComponentChildren, answers: Answers = {}) {
  const rec = recording((r: TransportRequest) => {
    const path = r.path.split('?')[0];
    if (path === '/v1/auth/me') return json(200, { user: { camera_scope: 'all' }, permissions: EVERYTHING });
    if (Object.hasOwn(answers, `${r.method} ${path}`)) return answerWith(answers[`${r.method} ${path}`], r);
    if (Object.hasOwn(answers, path)) return answerWith(answers[path], r);
    if (path === '/v1/cameras' || path === '/v1/events' || path === '/v1/recording-policies') return json(200, { items: [] });
    return json(200, {});
  });
  const s = session();
  const backend = new RecorderBackend(s, { transport: rec.transport });
  render(
    <ToastProvider>
      <ConsoleProvider backend={backend} session={s}>
        {ui}
      </ConsoleProvider>
    </ToastProvider>,
  );
  await settle();
  /** What was sent besides the console state's own loads. */
  const sent = () =>
    rec.sent
      .filter((r) => r.method !== 'GET')
      .map((r) => ({ method: r.method, path: r.path, body: r.body == null ? undefined : JSON.parse(String(r.body)) }));
  return { sent };
}

export const settle = () => act(async () => void (await new Promise((r) => setTimeout(r, 0))));
