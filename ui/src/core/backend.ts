// The request layer: every request of the console to its recorder goes
// through one `RecorderBackend`. The core module's client describes each
// request and decodes each answer; this layer only sends, reads and keeps the
// session (stored, refreshed once when it is about to end, dropped when the
// recorder refuses it).
import { isApiError } from './errors';
import { downloadName } from './files';
import { loadStoredSession, saveStoredSession } from './session';
import { CoreClient } from './wasm/client';
import type { ApiError, CameraSummary, Call, ConsoleEvent, ConsoleSession, RequestDescription, TimeRange, TypedAnswer } from './wasm';

export interface TransportRequest {
  method: string;
  path: string;
  headers: [string, string][];
  body: string | Blob | null;
  signal?: AbortSignal | null;
  /** "low" lets the browser send what a person waits for (live video, a screen's data) first. */
  priority?: 'low';
}

/** Sends one request and answers the response; `fetchTransport` unless a test supplies another. */
export type Transport = (request: TransportRequest) => Promise<Response>;

export interface BackendOptions {
  save?: (session: ConsoleSession | null) => void;
  transport?: Transport;
}

export interface EventsOptions {
  profileId?: string | null;
  plate?: string | null;
  alerts?: boolean;
}

export interface RawAnswer {
  status: number;
  text: string;
}

interface AnswerData {
  session: ConsoleSession;
  cameras: CameraSummary[];
  coverage: TimeRange[];
  events: ConsoleEvent[];
}

export const fetchTransport: Transport = (request) =>
  fetch(request.path, {
    method: request.method,
    headers: request.headers,
    body: request.body ?? undefined,
    credentials: 'same-origin',
    signal: request.signal ?? undefined,
    priority: request.priority,
  });

/**
 * An upload that reports its progress, which fetch can't; answers the status
 * and text once it completes. The last report (sent = total) comes once the
 * whole body has left; aborting `signal` before that stops the upload.
 */
export function uploadWithProgress(
  method: string,
  path: string,
  headers: [string, string][],
  blob: Blob,
  onProgress: (sentBytes: number, totalBytes: number) => void,
  signal?: AbortSignal | null,
): Promise<RawAnswer> {
  return new Promise((resolve, reject) => {
    const stopped = () => reject(apiError('network', 'the upload was stopped'));
    if (signal?.aborted) return stopped();
    const xhr = new XMLHttpRequest();
    xhr.open(method, path);
    for (const [name, value] of headers) xhr.setRequestHeader(name, value);
    xhr.upload.onprogress = (e) => onProgress(e.loaded, e.lengthComputable && e.total > 0 ? e.total : blob.size);
    xhr.upload.onload = () => onProgress(blob.size, blob.size);
    const abort = () => xhr.abort();
    signal?.addEventListener('abort', abort);
    const settle = () => signal?.removeEventListener('abort', abort);
    xhr.onload = () => {
      settle();
      resolve({ status: xhr.status, text: xhr.responseText });
    };
    xhr.onerror = () => {
      settle();
      reject(apiError('network', 'the upload did not reach the recorder'));
    };
    xhr.onabort = () => {
      settle();
      stopped();
    };
    xhr.send(blob);
  });
}

function apiError(kind: ApiError['kind'], message: string): ApiError {
  return { kind, message };
}

function networkError(error: unknown): ApiError {
  return apiError('network', error instanceof Error ? error.message : String(error));
}

const isOk = (status: number) => status >= 200 && status <= 299;

function abortError(): DOMException {
  return new DOMException('aborted', 'AbortError');
}

export class RecorderBackend {
  /** The console has no demo mode. */
  readonly demo = false;
  /** Called when the recorder ends the session; set by the sign-in gate. */
  onSignedOut: (() => void) | null = null;
  readonly remotePath: null = null;
  /** Live WebRTC playback uses no ICE servers. */
  readonly liveIce: RTCIceServer[] = [];
  client: CoreClient;
  refreshing: Promise<void> | null = null;
  save: (session: ConsoleSession | null) => void;
  transport: Transport;

  /** Without a session argument the stored session is used and kept up to date. */
  constructor(session?: ConsoleSession | null, options: BackendOptions = {}) {
    const stored = session === undefined;
    this.client = new CoreClient(stored ? loadStoredSession() : session);
    this.save = options.save ?? (stored ? saveStoredSession : () => {});
    this.transport = options.transport ?? fetchTransport;
  }

  session(): ConsoleSession | null {
    return this.client.session(Date.now());
  }

  /** Takes over a session made outside the core (first-run set-up, cloud sign-in). */
  adopt(session: ConsoleSession): void {
    this.client = new CoreClient(session);
    this.save(session);
  }

  start(session: ConsoleSession): void {
    this.adopt(session);
  }

  /** Forgets the session here; the recorder is not told. */
  signOut(): void {
    this.client.signOut();
    this.save(null);
  }

  // Typed calls

  async login(username: string, password: string): Promise<ConsoleSession> {
    const answer = await this.exec({ call: 'login', username, password });
    if (answer.kind !== 'session') throw apiError('malformed', 'expected session');
    this.save(answer.data);
    return answer.data;
  }

  async changePassword(current: string, next: string): Promise<ConsoleSession> {
    await this.fresh();
    const session = await this.authed({ call: 'change_password', current_password: current, new_password: next }, 'session');
    this.save(session);
    return session;
  }

  /** Refreshes the session now, whatever its age; a failure is the caller's. */
  async renew(): Promise<ConsoleSession> {
    const session = await this.authed({ call: 'refresh' }, 'session');
    this.save(session);
    return session;
  }

  async cameras(): Promise<CameraSummary[]> {
    await this.fresh();
    return this.authed({ call: 'cameras' }, 'cameras');
  }

  async coverage(camera: string, fromMs: number, toMs: number): Promise<TimeRange[]> {
    await this.fresh();
    return this.authed({ call: 'coverage', camera_id: camera, from_ms: fromMs, to_ms: toMs }, 'coverage');
  }

  async events(
    camera: string | null | undefined,
    limit: number,
    beforeMs?: number | null,
    afterMs?: number | null,
    options: EventsOptions = {},
  ): Promise<ConsoleEvent[]> {
    // With no refresh to wait for, the request leaves within the caller's own task: a feed's opening page asked
    // as a section is chosen is then on its way while the old screen is taken down.
    if (this.client.needsRefresh(Date.now())) await this.fresh();
    return this.authed(
      {
        call: 'events',
        limit,
        camera_id: camera ?? null,
        before_ms: beforeMs == null ? null : Math.round(beforeMs),
        after_ms: afterMs == null ? null : Math.round(afterMs),
        profile_id: options.profileId || null,
        plate: options.plate || null,
        alerts: options.alerts ?? false,
      },
      'events',
    );
  }

  // Raw requests, for the API objects

  /** A JSON request; `body` is sent as JSON when given. */
  async raw(method: string, path: string, body?: unknown): Promise<unknown> {
    await this.fresh();
    const client = this.client;
    const description = client.rawRequest(method, path, body === undefined ? null : JSON.stringify(body));
    const response = await this.send(description);
    const text = await this.readText(response);
    return this.guard(client, () => client.rawResponse(response.status, text));
  }

  /** A binary GET: a `File` when the answer names one, else the blob. */
  async blob(path: string, signal?: AbortSignal | null, priority?: 'low'): Promise<Blob> {
    await this.fresh();
    const client = this.client;
    const response = await this.send(client.rawRequest('GET', path), signal, undefined, priority);
    if (!isOk(response.status)) {
      const text = await response.text().catch(() => '');
      this.guard(client, () => client.rawResponse(response.status, text));
      throw apiError('malformed', `unexpected status ${response.status}`);
    }
    let blob: Blob;
    try {
      blob = await response.blob();
    } catch (error) {
      throw this.readFailure(error, signal);
    }
    const name = downloadName(response.headers.get('content-disposition'));
    return name ? new File([blob], name, { type: blob.type }) : blob;
  }

  /** Sends a file as the body of a POST, reporting progress when asked; `signal` stops it. */
  async upload(
    path: string,
    file: Blob,
    onProgress?: (sentBytes: number, totalBytes: number) => void,
    signal?: AbortSignal | null,
  ): Promise<unknown> {
    await this.fresh();
    const client = this.client;
    // Described by the core like any other recorder request, so the token only
    // ever goes to the recorder's own /v1/ paths.
    const description = client.rawRequest('POST', path);
    const headers: [string, string][] = [...description.headers, ['Content-Type', file.type || 'application/octet-stream']];
    let answer: RawAnswer;
    if (onProgress && this.transport === fetchTransport) {
      answer = await uploadWithProgress('POST', description.path, headers, file, onProgress, signal);
    } else {
      const response = await this.send({ ...description, headers }, signal, file);
      answer = { status: response.status, text: await this.readText(response) };
    }
    return this.guard(client, () => client.rawResponse(answer.status, answer.text));
  }

  /** A POST whose answer is read as "data:" lines; each JSON value is handed to `onEvent` as it arrives. */
  async stream(path: string, body: unknown, onEvent: (value: unknown) => void, signal?: AbortSignal | null): Promise<void> {
    await this.fresh();
    const client = this.client;
    const description = client.rawRequest('POST', path, JSON.stringify(body));
    let response: Response;
    try {
      response = await this.send(description, signal);
    } catch (error) {
      if (signal?.aborted) throw abortError();
      throw error;
    }
    if (!isOk(response.status) || !response.body) {
      const text = await this.readText(response, signal);
      this.guard(client, () => client.rawResponse(response.status, text));
      return;
    }
    const parser = new EventStreamParser(onEvent);
    const reader = response.body.getReader();
    const decoder = new TextDecoder();
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parser.push(decoder.decode(value, { stream: true }));
      }
    } catch (error) {
      throw this.readFailure(error, signal);
    }
    parser.push(decoder.decode());
    parser.end();
  }

  /** A request without the session, for first-run set-up and sign-in. */
  async anonymous(method: string, path: string, body?: unknown): Promise<{ status: number; data: unknown }> {
    if (!path.startsWith('/v1/')) throw apiError('malformed', `not a recorder API path: ${path}`);
    const withBody = body !== undefined;
    const response = await this.send({
      method,
      path,
      headers: withBody ? [['Content-Type', 'application/json']] : [],
      body: withBody ? JSON.stringify(body) : null,
    });
    const status = response.status;
    const text = await this.readText(response);
    let data: unknown = null;
    if (text.trim() !== '') {
      try {
        data = JSON.parse(text);
      } catch {
        if (isOk(status)) throw apiError('malformed', 'not JSON');
      }
    }
    if (!isOk(status)) {
      const said = (data as { error?: unknown } | null)?.error;
      const error: ApiError = {
        kind: 'server',
        status,
        message: typeof said === 'string' && said !== '' ? said : `request failed (${status})`,
      };
      throw error;
    }
    return { status, data };
  }

  // Addresses of media and streams

  liveUrl(path: string): string {
    return this.client.liveHlsPath(path);
  }

  windowUrl(path: string, startMs: number, durationS: number): string {
    return this.client.playbackWindowPath(path, startMs, durationS);
  }

  eventStreamUrl(): string | null {
    const token = this.token();
    return token == null ? null : `/v1/events/stream?access_token=${encodeURIComponent(token)}`;
  }

  talkUrl(camera: string): string | null {
    const token = this.token();
    return token == null
      ? null
      : `/v1/cameras/${encodeURIComponent(camera)}/talk/stream?access_token=${encodeURIComponent(token)}`;
  }

  // Inner workings

  private token(): string | null {
    const bearer = this.client.bearer();
    return bearer == null ? null : bearer.replace(/^Bearer /, '');
  }

  /** Waits for the one shared refresh when the session is about to end; a failed refresh is not the request's failure. */
  private async fresh(): Promise<void> {
    if (!this.client.needsRefresh(Date.now())) return;
    if (!this.refreshing) {
      this.refreshing = (async () => {
        try {
          this.save(await this.authed({ call: 'refresh' }, 'session'));
        } catch {
          // The request still goes out with the old token while that is valid.
        } finally {
          this.refreshing = null;
        }
      })();
    }
    await this.refreshing;
  }

  private async exec(call: Call): Promise<TypedAnswer> {
    const client = this.client;
    const description = client.request(call);
    const response = await this.send(description);
    const text = await this.readText(response);
    return this.guard(client, () => client.response(call, response.status, text));
  }

  private async authed<K extends keyof AnswerData>(call: Call, kind: K): Promise<AnswerData[K]> {
    const answer = await this.exec(call);
    if (answer.kind !== kind) throw apiError('malformed', `expected ${kind}`);
    return answer.data as AnswerData[K];
  }

  /** Runs a decoding step; a refused session is removed and reported before the error goes on. */
  private guard<T>(client: CoreClient, step: () => T): T {
    try {
      return step();
    } catch (error) {
      // An answer for a client that has since been replaced says nothing about the current session.
      if (isApiError(error) && error.kind === 'unauthorized' && client === this.client) {
        this.save(null);
        this.onSignedOut?.();
      }
      throw error;
    }
  }

  private async send(description: RequestDescription, signal?: AbortSignal | null, body?: Blob, priority?: 'low'): Promise<Response> {
    try {
      return await this.transport({
        method: description.method,
        path: description.path,
        headers: description.headers,
        body: body ?? description.body ?? null,
        signal: signal ?? null,
        ...(priority && { priority }),
      });
    } catch (error) {
      if (signal?.aborted || isApiError(error)) throw error;
      throw networkError(error);
    }
  }

  private async readText(response: Response, signal?: AbortSignal | null): Promise<string> {
    try {
      return await response.text();
    } catch (error) {
      throw this.readFailure(error, signal);
    }
  }

  private readFailure(error: unknown, signal?: AbortSignal | null): unknown {
    if (signal?.aborted) return abortError();
    return isApiError(error) ? error : networkError(error);
  }
}

/**
 * Reads a server-sent answer: blocks end at a blank line, each block's
 * "data:" lines are joined and parsed as one JSON value.
 */
export class EventStreamParser {
  private buffer = '';

  constructor(private readonly onEvent: (value: unknown) => void) {}

  push(text: string): void {
    // A CR at the end of one piece may pair with an LF at the start of the next.
    this.buffer = (this.buffer + text).replace(/\r\n/g, '\n');
    for (let at = this.buffer.indexOf('\n\n'); at >= 0; at = this.buffer.indexOf('\n\n')) {
      const block = this.buffer.slice(0, at);
      this.buffer = this.buffer.slice(at + 2);
      this.deliver(block);
    }
  }

  /** The end of the answer closes what is left as a last block. */
  end(): void {
    const rest = this.buffer;
    this.buffer = '';
    this.deliver(rest);
  }

  private deliver(block: string): void {
    const data = block
      .split('\n')
      .filter((line) => line.startsWith('data:'))
      .map((line) => line.slice(5).replace(/^ +/, ''))
      .join('\n');
    if (data === '') return;
    let value: unknown;
    try {
      value = JSON.parse(data);
    } catch {
      return; // not JSON: skipped
    }
    this.onEvent(value);
  }
}
