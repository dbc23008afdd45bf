// The simulator leaves nothing running behind it: the ffmpeg feeding a real
// WebRTC answer ends when the simulator is stopped or killed, and a simulator
// whose starter died stops by itself.
import { spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import type { APIRequestContext, Page } from '@playwright/test';
import { makeLiveMedia } from './live-helpers.js';
import { CONSOLE_DIR, startSim, type SimProcess } from './support/sim.js';
import { expect, test } from './support/test';

const SIM_MAIN = fileURLToPath(new URL('../../tools/recorder-sim/dist/main.js', import.meta.url));

test.beforeAll(() => makeLiveMedia());

/** Whether a process runs (a zombie whose parent is gone has ended). */
function running(pid: number): boolean {
  const stat = `/proc/${pid}/stat`;
  if (!existsSync(stat)) return false;
  try {
    return readFileSync(stat, 'utf8').split(') ')[1]?.[0] !== 'Z';
  } catch {
    return false;
  }
}

/** Opens a real WebRTC session on the simulator; answers the processes that feed it. */
async function openSession(page: Page, request: APIRequestContext, sim: SimProcess): Promise<number[]> {
  const offer = await page.evaluate(async () => {
    const pc = new RTCPeerConnection();
    pc.addTransceiver('video', { direction: 'recvonly' });
    const made = await pc.createOffer();
    pc.close();
    return made.sdp!;
  });
  const url = (path: string) => `${sim.baseURL}${path}`;
  await request.post(url('/__sim/live'), { data: { webrtc: 'real' } });
  const { token } = await (await request.post(url('/v1/recorder/login'), { data: { username: 'admin', password: 'sim-password' } })).json();
  const answer = await request.post(url('/v1/live/webrtc'), { headers: { authorization: `Bearer ${token}` }, data: { path: 'front_door', sdp: offer } });
  expect(answer.status()).toBe(200);
  const { processes } = (await (await request.get(url('/__sim/live'))).json()) as { processes: number[] };
  expect(processes.length).toBe(1);
  expect(processes.every(running)).toBe(true);
  return processes;
}

test('the ffmpeg of a WebRTC session ends when the simulator is stopped, and when it is killed', async ({ page, request }) => {
  for (const end of ['stopped', 'killed'] as const) {
    const sim = await startSim();
    const processes = await openSession(page, request, sim);
    if (end === 'stopped') await sim.stop();
    else process.kill(sim.pid, 'SIGKILL');
    await expect.poll(() => processes.filter(running), { message: `ffmpeg after the simulator was ${end}` }).toEqual([]);
  }
});

test('a simulator whose starter dies stops by itself', async () => {
  // A shell starts the simulator and says its process id, then dies.
  const shell = spawn('sh', ['-c', `"$0" "$1" --port 0 --console "$2" & echo $!; wait`, process.execPath, SIM_MAIN, CONSOLE_DIR], { stdio: ['ignore', 'pipe', 'inherit'] });
  const lines = createInterface({ input: shell.stdout! });
  const said = new Promise<string[]>((done) => {
    const got: string[] = [];
    lines.on('line', (line) => got.push(line) === 2 && done(got));
  });
  const [pid, first] = await said;
  expect(first).toMatch(/^recorder-sim on https:/);
  shell.kill('SIGKILL');
  await expect.poll(() => running(Number(pid))).toBe(false);
  lines.close();
});
