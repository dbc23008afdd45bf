// The simulator's assistant and talk socket as a recorder answers them: every
// kind of stream record and ending, the inbox with its questions and
// approvals kept in conversations, a conversation that stops running when its
// stream is cut, and talk support that can answer another way or never be ready.
import type { APIRequestContext, Page } from '@playwright/test';
import { expect, test, type Account } from './support/test';
import type { Sim } from './support/sim';

async function as(sim: Sim, request: APIRequestContext, who: Account) {
  const token = (await sim.login(who)).token;
  const headers = { authorization: `Bearer ${token}` };
  return {
    token,
    get: async (path: string) => request.get(path, { headers }),
    post: async (path: string, data: unknown = {}) => request.post(path, { headers, data }),
    /** A chat's stream records, in order. */
    chat: async (body: object) => {
      const answer = await request.post('/v1/ai/chat', { headers, data: body });
      const text = await answer.text();
      return answer.ok() ? [...text.matchAll(/^data: (.*)$/gm)].map(([, json]) => JSON.parse(json) as Record<string, unknown>) : answer.status();
    },
  };
}

type Records = Record<string, unknown>[];

test('the chat sends every record and ending a recorder sends, and keeps what it said', async ({ sim, request }) => {
  const admin = await as(sim, request, 'admin');
  await sim.control('POST', '/__sim/ai', {
    answer: 'Cut here',
    compacted: 'Earlier turns were summed up.',
    tool: { failed: true, thumbnails: 2, pictures: 1 },
    done: { ended: 'truncated' },
  });
  const records = (await admin.chat({ message: 'What happened?', images: [Buffer.from('a picture').toString('base64')] })) as Records;
  expect(records.map((r) => r.type)).toEqual(['session', 'tool', 'tool', 'compacted', 'text', 'text', 'done']);
  const tool = records[2].tool as { failed: boolean; thumbnails: string[]; pictures: string[] };
  expect([tool.failed, tool.thumbnails.length, tool.pictures.length]).toEqual([true, 2, 1]);
  expect(records.at(-1)).toEqual({ type: 'done', ended: 'truncated' });

  const kept = await (await admin.get('/v1/ai/conversations/conv-1')).json();
  expect(kept.state).toBe('idle');
  const [user, answer] = kept.items as { message: { pictures?: string[]; parts?: unknown[]; ended?: string } }[];
  expect(answer.message).toMatchObject({ ended: 'truncated', parts: [{ tool: { failed: true } }, { note: 'Earlier turns were summed up.' }, { text: 'Cut here' }] });
  // Pictures kept with the conversation: the one sent and the tool's.
  for (const picture of [...user.message.pictures!, ...tool.pictures])
    expect.soft((await admin.get(`/v1/ai/conversations/conv-1/pictures/${picture}`)).status()).toBe(200);
  expect((await admin.get(`/v1/ai/conversations/conv-2/pictures/${tool.pictures[0]}`)).status()).toBe(404);

  await sim.control('POST', '/__sim/ai', { error: { message: 'The model is overloaded.' }, tool: {}, compacted: null });
  expect((await admin.chat({ session_id: 'conv-1', message: 'Again' })) as Records).toContainEqual({ type: 'error', message: 'The model is overloaded.' });
  await sim.control('POST', '/__sim/ai', { error: null, session_id: 'conv-9' });
  expect(((await admin.chat({ session_id: 'conv-1', message: 'And?' })) as Records)[0]).toEqual({ type: 'session', session_id: 'conv-9', resumable: true });
});

test('an answer refused for good ends its conversation; a cut stream leaves it no longer running', async ({ sim, request }) => {
  const admin = await as(sim, request, 'admin');
  await sim.control('POST', '/__sim/ai', { done: { ended: 'refused' } });
  await admin.chat({ message: 'Do something odd' });
  expect(await admin.chat({ session_id: 'conv-1', message: 'Please' })).toBe(404);

  await sim.control('POST', '/__sim/ai', { done: {}, mode: 'destroy' });
  await admin.chat({ message: 'Look' }).catch(() => null);
  await expect.poll(async () => (await (await admin.get('/v1/ai/conversations/conv-2')).json()).state).toBe('idle');
});

test('the inbox keeps questions and approvals; a chat answers a question, a dismissal closes one, approvals stay in their chat', async ({ sim, request }) => {
  const admin = await as(sim, request, 'admin');
  const limited = await as(sim, request, 'limited');
  await sim.control('POST', '/__sim/ai/inbox', { questions: [{ id: 'q1', text: 'Who is this?' }, { id: 'q2', text: 'Keep this?' }] });
  expect(await (await admin.get('/v1/ai/inbox')).json()).toMatchObject({ waiting: 2 });
  const list = (await (await admin.get('/v1/ai/conversations')).json()).items;
  expect(list).toContainEqual(expect.objectContaining({ id: 'inbox', kind: 'inbox', waiting: 2 }));

  await admin.chat({ session_id: 'inbox', message: 'The postman', question_id: 'q1' });
  const dismissed = await admin.post('/v1/ai/inbox/questions/q2/dismiss');
  expect(await dismissed.json()).toMatchObject({ id: 'q2', state: 'dismissed' });
  expect((await admin.post('/v1/ai/inbox/questions/q2/dismiss')).status()).toBe(409);
  const inbox = await (await admin.get('/v1/ai/conversations/inbox')).json();
  expect(inbox.items.map((i: { kind: string; question?: { state: string } }) => i.question?.state ?? i.kind)).toEqual(['answered', 'dismissed', 'message', 'message']);
  expect(inbox.items[0].question).toMatchObject({ answer: 'The postman', answered_by: 'admin' });

  await sim.control('POST', '/__sim/ai', { approval: { id: 'ap1', action: 'install_model', model: { name: 'Faces', size_bytes: 30 } } });
  await admin.chat({ message: 'Recognise faces' });
  expect((await limited.post('/v1/ai/approvals/ap1/approve')).status()).toBe(403);
  expect(await (await admin.post('/v1/ai/approvals/ap1/approve')).json()).toMatchObject({ state: 'working', decided_by: 'admin' });
  const chat = await (await admin.get('/v1/ai/conversations/conv-1')).json();
  expect(chat.items.map((i: { kind: string }) => i.kind)).toEqual(['message', 'approval', 'message']);
  expect(chat.items[1].approval).toMatchObject({ id: 'ap1', state: 'working' });
});

interface TalkProbe {
  said: unknown[];
  closed: number | null;
  socket: WebSocket;
}

/** Opens the talk socket from the console's page; what it says and how it closes are kept on the page. */
async function openTalk(page: Page, token: string) {
  await page.goto('/');
  await page.evaluate((token) => {
    const probe = { said: [] as unknown[], closed: null as number | null, socket: new WebSocket(`wss://${location.host}/v1/cameras/cam-front/talk/stream?access_token=${token}`) };
    probe.socket.binaryType = 'arraybuffer';
    probe.socket.onmessage = (m) => probe.said.push(JSON.parse(String(m.data)));
    probe.socket.onclose = (e) => (probe.closed = e.code);
    (window as unknown as { probe: TalkProbe }).probe = probe;
  }, token);
  return {
    heard: () => page.evaluate(() => (window as unknown as { probe: TalkProbe }).probe.said),
    closed: () => page.evaluate(() => (window as unknown as { probe: TalkProbe }).probe.closed),
    /** Sends two bytes once the socket is open. */
    send: () =>
      page.evaluate(async () => {
        const { socket } = (window as unknown as { probe: TalkProbe }).probe;
        if (socket.readyState !== WebSocket.OPEN) await new Promise((open) => socket.addEventListener('open', open, { once: true }));
        socket.send(new Uint8Array([0, 0]));
      }),
  };
}

test('talk support answers how the camera is reached; the socket can stay silent or be refused by the script', async ({ page, sim, request }) => {
  const admin = await as(sim, request, 'admin');
  await sim.control('POST', '/__sim/talk', { via: 'amcrest', detail: 'Through its own API.' });
  expect(await (await admin.get('/v1/cameras/cam-front/talk')).json()).toEqual({ supported: true, via: 'amcrest', detail: 'Through its own API.' });
  const ready = await openTalk(page, admin.token);
  await expect.poll(ready.heard).toEqual([{ type: 'ready', sample_rate: 8000 }]);

  // A camera that never gets ready: the socket is open and takes audio, and nothing is said on it.
  await sim.control('POST', '/__sim/talk', { mode: 'silent' });
  const silent = await openTalk(page, admin.token);
  await silent.send();
  await expect.poll(async () => (await sim.control<{ frames: number }[]>('GET', '/__sim/talk')).at(-1)?.frames).toBe(1);
  expect(await silent.heard()).toEqual([]);

  await sim.script({ path: '/v1/cameras/cam-front/talk/stream', status: 503, json: { error: 'busy' }, times: 1 });
  const refused = await openTalk(page, admin.token);
  await expect.poll(refused.closed).toBe(1006);
  expect((await sim.requests('/v1/cameras/cam-front/talk/stream')).length).toBe(3);
});
