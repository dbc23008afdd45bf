// One recorder simulator process for one Playwright worker, and the control
// calls a test makes on it (reset, scripted answers, the request log, state
// machines, pushed events).
import { spawn, type ChildProcess } from 'node:child_process';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { request, type APIRequestContext } from '@playwright/test';

const SIM_MAIN = fileURLToPath(new URL('../../../tools/recorder-sim/dist/main.js', import.meta.url));
export const CONSOLE_DIR = fileURLToPath(new URL('../../../ui-dist', import.meta.url));

// Starting node and making a certificate takes well under a second; a loaded machine may take far longer.
const START_BUDGET_MS = 60_000;

export interface SimProcess {
  baseURL: string;
  pid: number;
  stop(): Promise<void>;
}

/** Starts the simulator on a free port and waits for the line that names it. */
export async function startSim(): Promise<SimProcess> {
  const child: ChildProcess = spawn(process.execPath, [SIM_MAIN, '--port', '0', '--console', CONSOLE_DIR], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const exited = new Promise<void>((done) => child.once('exit', () => done()));
  const lines = createInterface({ input: child.stdout! });
  const first = await new Promise<string>((found, failed) => {
    const timer = setTimeout(() => failed(new Error('the recorder simulator did not start in time')), START_BUDGET_MS);
    lines.once('line', (line) => {
      clearTimeout(timer);
      found(line);
    });
    child.once('exit', (code) => failed(new Error(`the recorder simulator ended at start (${code})`)));
  });
  const port = /https:\/\/127\.0\.0\.1:(\d+)/.exec(first)?.[1];
  if (!port) {
    child.kill();
    throw new Error(`the recorder simulator said: ${first}`);
  }
  return {
    baseURL: `https://127.0.0.1:${port}`,
    pid: child.pid!,
    stop: async () => {
      child.kill('SIGTERM');
      await exited;
    },
  };
}

/** A scripted answer; see tools/recorder-sim/README.md for every field. */
export interface SimRule {
  path: string;
  method?: string;
  query?: Record<string, string>;
  times?: number;
  status?: number;
  json?: unknown;
  body?: string;
  headers?: [string, string][];
  not_json?: boolean;
  missing?: boolean;
  delay_ms?: number;
  drop?: boolean;
  stall_after?: number;
  stall_ms?: number;
  pieces?: string[];
  interval_ms?: number;
  redirect?: string;
}

export interface SimRequest {
  method: string;
  url: string;
  path: string;
  query: [string, string][];
  headers: [string, string][];
  body: string;
  body_b64: string;
  json?: unknown;
}

export class Sim {
  private constructor(
    readonly baseURL: string,
    private readonly api: APIRequestContext,
  ) {}

  static async connect(baseURL: string): Promise<Sim> {
    return new Sim(baseURL, await request.newContext({ baseURL, ignoreHTTPSErrors: true }));
  }

  async dispose(): Promise<void> {
    await this.api.dispose();
  }

  /** A control route's JSON answer; fails the test when the route fails. */
  async control<T = unknown>(method: 'GET' | 'POST' | 'DELETE', path: string, data?: unknown): Promise<T> {
    const answer = await this.api.fetch(path, { method, data });
    if (!answer.ok()) throw new Error(`simulator ${method} ${path}: ${answer.status()} ${await answer.text()}`);
    return (await answer.json()) as T;
  }

  /** The fixtures again: no sessions, scripts, log entries or open event streams. */
  reset = () => this.control('POST', '/__sim/reset');

  /** Adds answers that take the place of the recorder's own, first match first. */
  script = (...rules: SimRule[]) => this.control('POST', '/__sim/script', { rules });

  /** The requests the recorder received since the last reset, optionally only those to one path. */
  async requests(path?: string): Promise<SimRequest[]> {
    const all = await this.control<SimRequest[]>('GET', '/__sim/requests');
    return path === undefined ? all : all.filter((r) => r.path === path);
  }

  /** Moves a recorder state machine ("restart", ...) on. */
  advance = <T = unknown>(machine: string, data: Record<string, unknown> = {}) =>
    this.control<T>('POST', `/__sim/advance/${encodeURIComponent(machine)}`, data);

  /** A new camera event, in the list and on every open event stream. */
  pushEvent = (event: { camera_id?: string; type_id?: string; severity?: string; label?: string } = {}) =>
    this.control<{ event: { id: string }; streams: number }>('POST', '/__sim/events', event);

  /** Serves the console's page with or without its Content-Security-Policy (with it again after a reset). */
  csp = (enabled: boolean) => this.control('POST', '/__sim/csp', { enabled });

  /** A recorder before or after its first set-up. */
  setup = (status: { setup_required?: boolean; paired?: boolean }) => this.control('POST', '/__sim/setup', status);

  /** Replaces the health or forecast answer, or one of their fields. */
  recorder = (changes: { health?: object; forecast?: object; cameras_total?: number; volumes?: unknown[] }) =>
    this.control('POST', '/__sim/recorder', changes);

  /** Signs in through the recorder interface; answers the recorder's session answer. */
  async login(who: Account): Promise<{ token: string; expires_at: string; username: string; is_admin: boolean }> {
    const answer = await this.api.post('/v1/recorder/login', { data: ACCOUNTS[who] });
    if (!answer.ok()) throw new Error(`signing in as ${who}: ${answer.status()} ${await answer.text()}`);
    return answer.json();
  }
}

/** The simulator's accounts: an administrator, and a user limited to two cameras without admin permissions. */
export const ACCOUNTS = {
  admin: { username: 'admin', password: 'sim-password' },
  limited: { username: 'limited', password: 'sim-limited' },
} as const;
export type Account = keyof typeof ACCOUNTS;
