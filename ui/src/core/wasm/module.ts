// The loaded core module: its raw exports and the text exchange with them.
// Texts go in as UTF-8 copied into the module's memory (length -1 stands for
// "nothing") and come out of one result buffer that is read at once.

export interface CoreExports {
  memory: WebAssembly.Memory;
  _initialize(): void;
  core_alloc(size: number): number;
  core_free(ptr: number): void;
  core_out_len(): number;

  client_new(ptr: number, len: number): number;
  client_free(handle: number): void;
  client_request(handle: number, ptr: number, len: number): number;
  client_response(handle: number, callPtr: number, callLen: number, status: number, bodyPtr: number, bodyLen: number): number;
  client_raw_request(
    handle: number,
    methodPtr: number,
    methodLen: number,
    pathPtr: number,
    pathLen: number,
    bodyPtr: number,
    bodyLen: number,
  ): number;
  client_raw_response(handle: number, status: number, bodyPtr: number, bodyLen: number): number;
  client_session(handle: number, nowMs: number): number;
  client_needs_refresh(handle: number, nowMs: number): number;
  client_bearer(handle: number): number;
  client_sign_out(handle: number): void;
  client_live_hls_path(ptr: number, len: number): number;
  client_playback_window_path(handle: number, ptr: number, len: number, startMs: number, durationS: number): number;
  client_snapshot_request(handle: number, ptr: number, len: number, hasAt: number, atMs: number): number;

  format_bytes(bytes: number): number;
  format_bitrate(bitsPerSecond: number): number;
  format_ago(ms: number): number;
  format_span(ms: number): number;
  format_rfc3339(ms: number): number;
  clock_label(ms: number, offsetMinutes: number): number;
  date_label(ms: number, offsetMinutes: number): number;
  days_left(capacity: number, used: number, rate: number): number;
  layout_grid(n: number, width: number, height: number): number;
  tour_step(startMs: number, nowMs: number, dwellS: number, steps: number): number;
  viewport_zoom(scale: number, tx: number, ty: number, cx: number, cy: number, factor: number): number;
  viewport_pan(scale: number, tx: number, ty: number, dx: number, dy: number): number;
  ruler(fromMs: number, toMs: number, maxMajor: number, offsetMinutes: number): number;
  camera_status(ptr: number, len: number, available: number): number;
  is_hidden_camera(ptr: number, len: number): number;
  mime_from_init(ptr: number, len: number): number;
  playback_speeds(): number;

  timeline_new(ptr: number, len: number): number;
  timeline_free(handle: number): void;
  timeline_clip(handle: number, fromMs: number, toMs: number): number;
  timeline_recorded_ms(handle: number, fromMs: number, toMs: number): number;
  timeline_next_start_after(handle: number, ms: number): number;
  timeline_prev_end_before(handle: number, ms: number): number;
  timeline_is_recorded(handle: number, ms: number, nowMs: number): number;

  planner_new(startMs: number): number;
  planner_free(handle: number): void;
  planner_take_initial(handle: number): number;
  planner_seek(handle: number, positionMs: number, snapPtr: number, snapLen: number): number;
  planner_on_window(
    handle: number,
    id: number,
    outcomePtr: number,
    outcomeLen: number,
    snapPtr: number,
    snapLen: number,
    nowMs: number,
  ): number;
  planner_on_appended(handle: number, snapPtr: number, snapLen: number): number;
  planner_tick(handle: number, snapPtr: number, snapLen: number, nowMs: number): number;
  planner_on_waiting(handle: number, snapPtr: number, snapLen: number): number;
  planner_on_playing(handle: number): number;
  planner_position_ms(handle: number, mediaSeconds: number): number;

  transport_new(startMs: number, nowMs: number): number;
  transport_free(handle: number): void;
  transport_set_coverage(handle: number, ptr: number, len: number): void;
  transport_set_earliest(handle: number, ms: number): void;
  transport_set_media_state(handle: number, ptr: number, len: number): void;
  transport_set_playing(handle: number, playing: number, nowMs: number): void;
  transport_set_speed(handle: number, speed: number): void;
  transport_step_speed(handle: number, direction: number): void;
  transport_seek(handle: number, ms: number, nowMs: number): void;
  transport_on_skip(handle: number, ms: number, nowMs: number): void;
  transport_go_live(handle: number, nowMs: number): void;
  transport_on_media_time(handle: number, ms: number, nowMs: number): void;
  transport_on_end_of_footage(handle: number, ms: number, nextMs: number, nowMs: number): void;
  transport_tick(handle: number, nowMs: number): void;
  transport_view(handle: number, nowMs: number): number;
}

/** A text or byte argument placed in the module's memory for one call. */
export interface Arg {
  ptr: number;
  len: number;
}

const NOTHING: Arg = { ptr: 0, len: -1 };

export class CoreModule {
  readonly exports: CoreExports;
  private readonly encoder = new TextEncoder();
  private readonly decoder = new TextDecoder();

  constructor(instance: WebAssembly.Instance) {
    this.exports = instance.exports as unknown as CoreExports;
    this.exports._initialize();
  }

  /** Calls `fn` with the texts (or bytes) copied in, and frees them afterwards. */
  call<T>(args: (string | Uint8Array | null | undefined)[], fn: (...placed: Arg[]) => T): T {
    const placed: Arg[] = [];
    try {
      for (const a of args) placed.push(a == null ? NOTHING : this.place(a));
      return fn(...placed);
    } finally {
      for (const p of placed) if (p.ptr !== 0) this.exports.core_free(p.ptr);
    }
  }

  /** The text result a call left behind; null for a null pointer ("nothing"). */
  text(ptr: number): string | null {
    if (ptr === 0) return null;
    const len = this.exports.core_out_len();
    // A fresh view: the memory may have grown during the call.
    return this.decoder.decode(new Uint8Array(this.exports.memory.buffer, ptr, len));
  }

  /** A text result that is always there. */
  mustText(ptr: number): string {
    return this.text(ptr) ?? '';
  }

  private place(value: string | Uint8Array): Arg {
    const bytes = typeof value === 'string' ? this.encoder.encode(value) : value;
    const ptr = this.exports.core_alloc(bytes.length);
    new Uint8Array(this.exports.memory.buffer, ptr, bytes.length).set(bytes);
    return { ptr, len: bytes.length };
  }
}
