// The core module's API client, wrapped: calls and sessions cross as JSON
// text, `{"ok"}` answers come back as values and `{"err"}` answers are thrown
// as `ApiError` objects.
import { loadedCore } from './loader';
import type { CoreModule } from './module';
import { Owned } from './owned';
import type { ApiError, Call, ConsoleSession, RequestDescription, TypedAnswer } from './types';

type Outcome<T> = { ok: T } | { err: ApiError };

export class CoreClient extends Owned {
  /** A client holding `session`, or none; an incomplete session gives a client without one. */
  constructor(session: ConsoleSession | string | null, core: CoreModule = loadedCore()) {
    const stored = session == null ? null : typeof session === 'string' ? session : JSON.stringify(session);
    super(
      core,
      core.call([stored], (s) => core.exports.client_new(s.ptr, s.len)),
      (c, h) => c.exports.client_free(h),
      'core client',
    );
  }

  request(call: Call): RequestDescription {
    return this.outcome(this.core.call([JSON.stringify(call)], (c) => this.x.client_request(this.live(), c.ptr, c.len)));
  }

  response(call: Call, status: number, text: string): TypedAnswer {
    return this.outcome(
      this.core.call([JSON.stringify(call), text], (c, b) =>
        this.x.client_response(this.live(), c.ptr, c.len, status, b.ptr, b.len),
      ),
    );
  }

  rawRequest(method: string, path: string, bodyText?: string | null): RequestDescription {
    return this.outcome(
      this.core.call([method, path, bodyText], (m, p, b) =>
        this.x.client_raw_request(this.live(), m.ptr, m.len, p.ptr, p.len, b.ptr, b.len),
      ),
    );
  }

  rawResponse(status: number, text: string): unknown {
    return this.outcome(this.core.call([text], (b) => this.x.client_raw_response(this.live(), status, b.ptr, b.len)));
  }

  /** The session while `now` is before its end, else null. */
  session(nowMs: number): ConsoleSession | null {
    const text = this.core.text(this.x.client_session(this.live(), nowMs));
    return text == null ? null : (JSON.parse(text) as ConsoleSession);
  }

  needsRefresh(nowMs: number): boolean {
    return this.x.client_needs_refresh(this.live(), nowMs) === 1;
  }

  /** "Bearer <token>", or null without a session. */
  bearer(): string | null {
    return this.core.text(this.x.client_bearer(this.live()));
  }

  signOut(): void {
    this.x.client_sign_out(this.live());
  }

  liveHlsPath(path: string): string {
    return this.core.mustText(this.core.call([path], (p) => this.x.client_live_hls_path(p.ptr, p.len)));
  }

  playbackWindowPath(path: string, startMs: number, durationS: number): string {
    return this.core.mustText(
      this.core.call([path], (p) =>
        this.x.client_playback_window_path(this.live(), p.ptr, p.len, startMs, Math.max(0, Math.trunc(durationS))),
      ),
    );
  }

  snapshotRequest(cameraId: string, atMs?: number | null): RequestDescription {
    return this.outcome(
      this.core.call([cameraId], (c) =>
        this.x.client_snapshot_request(this.live(), c.ptr, c.len, atMs == null ? 0 : 1, atMs ?? 0),
      ),
    );
  }

  private outcome<T>(ptr: number): T {
    const result = JSON.parse(this.core.mustText(ptr)) as Outcome<T>;
    if ('err' in result) throw result.err;
    return result.ok;
  }
}
