// The table of recorder routes that route modules fill in: each route names
// its method and path pattern (":name" stands for one percent-encoded path
// part), whether it needs a session and which permission. Modules may also
// register test-only control routes, state machines that tests advance, and
// work to do when the simulator is reset.
import type { ServerResponse } from 'node:http';
import type { SimUser } from './fixtures/users.js';
import { jsonObject, sendError, sendJson, sendMissing, type Json, type SimRequest } from './http.js';
import type { Session } from './sessions.js';
import { userById, type SimState } from './state.js';

export interface Reply {
  status?: number;
  /** A JSON body. */
  json?: unknown;
  /** Any other body, with its headers. */
  body?: Buffer | string;
  headers?: Record<string, string | number>;
}

export interface RouteContext {
  req: SimRequest;
  res: ServerResponse;
  state: SimState;
  /** The path's ":name" parts, decoded. */
  params: Record<string, string>;
  /** The request body as a JSON object, or null. */
  body: Json | null;
}

export interface SignedInContext extends RouteContext {
  session: Session;
  user: SimUser;
}

/** A reply to send, or nothing when the handler answered on `res` itself (a stream). */
type Answer = Reply | void | Promise<Reply | void>;
export type AnonymousHandler = (ctx: RouteContext) => Answer;
export type Handler = (ctx: SignedInContext) => Answer;

/** Moves a state machine on by one step (or as the body says); answers what it did. */
export type Machine = (state: SimState, body: Json) => unknown;

interface Route {
  method: string;
  /** As registered, with its ":name" parts. */
  path: string;
  pattern: RegExp;
  names: string[];
  permission?: string;
  anonymous?: AnonymousHandler;
  signedIn?: Handler;
}

function compile(path: string): { pattern: RegExp; names: string[] } {
  const names: string[] = [];
  const source = path
    .split('/')
    .map((part) => {
      if (!part.startsWith(':')) return part.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
      names.push(part.slice(1));
      return '([^/]+)';
    })
    .join('/');
  return { pattern: new RegExp(`^${source}$`), names };
}

/** The bearer token, or `access_token` in the query where a header can't be sent. */
export function requestToken(req: SimRequest): string | null {
  const match = /^Bearer (\S+)$/i.exec(req.headers.authorization ?? '');
  return match ? match[1] : req.query.get('access_token');
}

export function reply(res: ServerResponse, answer: Reply): void {
  const status = answer.status ?? 200;
  if (answer.json !== undefined || answer.body === undefined) return sendJson(res, status, answer.json ?? null);
  const body = typeof answer.body === 'string' ? Buffer.from(answer.body) : answer.body;
  res.writeHead(status, { 'content-length': body.length, ...answer.headers });
  res.end(body);
}

export const ok = (json: unknown): Reply => ({ json });
export const failure = (status: number, error: string): Reply => ({ status, json: { error } });

export class Router {
  private readonly routes: Route[] = [];
  private readonly controls: { method: string; pattern: RegExp; names: string[]; handler: AnonymousHandler }[] = [];
  private readonly machines = new Map<string, Machine>();
  private readonly resets: (() => void)[] = [];
  /** Changes a route's reply before it is sent (tests of odd answers); the reply itself when unset. */
  changeAnswer: (req: SimRequest, reply: Reply) => Reply = (_, answer) => answer;

  private add(method: string, path: string, route: Omit<Route, 'method' | 'path' | 'pattern' | 'names'>): void {
    // A second route for the same request would never run, silently: refuse it at start.
    if (this.routes.some((r) => r.method === method && r.path === path)) throw new Error(`two routes for ${method} ${path}`);
    this.routes.push({ method, path, ...compile(path), ...route });
  }

  get = (path: string, handler: Handler, permission?: string) => this.add('GET', path, { signedIn: handler, permission });
  post = (path: string, handler: Handler, permission?: string) => this.add('POST', path, { signedIn: handler, permission });
  put = (path: string, handler: Handler, permission?: string) => this.add('PUT', path, { signedIn: handler, permission });
  patch = (path: string, handler: Handler, permission?: string) =>
    this.add('PATCH', path, { signedIn: handler, permission });
  delete = (path: string, handler: Handler, permission?: string) =>
    this.add('DELETE', path, { signedIn: handler, permission });

  /** A route that needs no session (set-up, sign-in, who the recorder is). */
  anonymous(method: string, path: string, handler: AnonymousHandler): void {
    this.add(method.toUpperCase(), path, { anonymous: handler });
  }

  /** A test-only route under /__sim/; `:name` parts are handed over in `params`. */
  control(method: string, path: string, handler: AnonymousHandler): void {
    this.controls.push({ method: method.toUpperCase(), ...compile(path), handler });
  }

  /** A state machine that `POST /__sim/advance/<name>` moves on. */
  machine(name: string, advance: Machine): void {
    this.machines.set(name, advance);
  }

  /** Work to do when the simulator is reset (closing streams, forgetting timers). */
  onReset(work: () => void): void {
    this.resets.push(work);
  }

  reset(): void {
    for (const work of this.resets) work();
  }

  advance(name: string, state: SimState, body: Json): { found: boolean; result?: unknown } {
    const machine = this.machines.get(name);
    return machine ? { found: true, result: machine(state, body) } : { found: false };
  }

  /** Every recorder route: method, path and the permission it needs ("session" or "none" when it needs none). */
  table(): { method: string; path: string; needs: string }[] {
    return this.routes.map((r) => ({ method: r.method, path: r.path, needs: r.anonymous ? 'none' : (r.permission ?? 'session') }));
  }

  machineNames(): string[] {
    return [...this.machines.keys()].sort();
  }

  /** Answers a module's control route; false when there is none for this request. */
  async serveControl(req: SimRequest, res: ServerResponse, state: SimState): Promise<boolean> {
    for (const control of this.controls) {
      const match = control.method === req.method ? control.pattern.exec(req.path) : null;
      if (!match) continue;
      const params: Record<string, string> = {};
      control.names.forEach((name, i) => (params[name] = match[i + 1]));
      await this.finish(control.handler({ req, res, state, params, body: jsonObject(req.body) }), res);
      return true;
    }
    return false;
  }

  /** Answers a recorder request under /v1/. */
  async serve(req: SimRequest, res: ServerResponse, state: SimState): Promise<void> {
    const found = this.find(req);
    const ctx: RouteContext = { req, res, state, params: found?.params ?? {}, body: jsonObject(req.body) };
    if (found?.route.anonymous) return this.finish(found.route.anonymous(ctx), res, req);
    const session = state.sessions.find(requestToken(req));
    const user = session && userById(state, session.userId);
    // A disabled account's sessions end with it.
    if (!session || !user || !user.is_active) return sendError(res, 401, 'sign in again');
    if (!found?.route.signedIn) return sendMissing(res, req.method, req.path);
    if (found.route.permission && !user.permissions.includes(found.route.permission))
      return sendError(res, 403, 'your account may not do this');
    return this.finish(found.route.signedIn({ ...ctx, session, user }), res, req);
  }

  private find(req: SimRequest): { route: Route; params: Record<string, string> } | undefined {
    for (const route of this.routes) {
      if (route.method !== req.method) continue;
      const match = route.pattern.exec(req.path);
      if (!match) continue;
      const params: Record<string, string> = {};
      try {
        route.names.forEach((name, i) => (params[name] = decodeURIComponent(match[i + 1])));
      } catch {
        continue; // a part that is not valid percent-encoding names nothing
      }
      return { route, params };
    }
    return undefined;
  }

  private async finish(answer: Answer, res: ServerResponse, req?: SimRequest): Promise<void> {
    const value = await answer;
    if (value) reply(res, req ? this.changeAnswer(req, value) : value);
  }
}
