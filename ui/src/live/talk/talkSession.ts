// One push-to-talk stream: the microphone, a socket to the recorder that
// says at which rate it wants audio, and the blocks sent while the socket
// keeps up. Every failure is one of the texts the user is shown.
import workletUrl from './micBlocks.worklet.js?url';
import { blockLevel, Downsampler, littleEndianPcm } from './downsampler';

export const READY_WAIT_MS = 20_000;
// A block is dropped rather than queued once this much waits to be sent.
export const MAX_QUEUED_BYTES = 32_000;
export const LEVEL_EVERY_MS = 120;

export class TalkFailure extends Error {}

export interface TalkCallbacks {
  onLevel: (level: number) => void;
  /** The stream ended by itself; `text` is shown when there is one. */
  onEnd: (text: string | null) => void;
}

function microphoneFailure(error: unknown): string {
  const name = error instanceof DOMException ? error.name : '';
  if (name === 'NotAllowedError' || name === 'SecurityError') return 'The browser is not allowed to use the microphone. Allow it for this site and try again.';
  if (name === 'NotFoundError' || name === 'OverconstrainedError') return 'No microphone was found on this computer.';
  if (name === 'NotReadableError') return 'The microphone is in use by another application.';
  return 'The microphone could not be started.';
}

/** The talk address made absolute, on the socket scheme that matches the page's. */
export function socketUrl(address: string, page: string): string {
  const url = new URL(address, page);
  url.protocol = url.protocol === 'https:' ? 'wss:' : 'ws:';
  return url.href;
}

type Message = { type?: unknown; sample_rate?: unknown; message?: unknown; reason?: unknown };

function readMessage(data: unknown): Message | null {
  if (typeof data !== 'string') return null;
  try {
    const x = JSON.parse(data) as unknown;
    return x && typeof x === 'object' && !Array.isArray(x) ? (x as Message) : null;
  } catch {
    return null;
  }
}

const text = (x: unknown): string | null => (typeof x === 'string' && x ? x : null);

export class TalkSession {
  private mic: MediaStream | null = null;
  private socket: WebSocket | null = null;
  private context: AudioContext | null = null;
  private released = false;

  constructor(private readonly callbacks: TalkCallbacks) {}

  /** Resolves once audio flows; rejects with a `TalkFailure` after releasing everything. */
  async start(address: string | null): Promise<void> {
    try {
      if (!address) throw new TalkFailure('Sign in again to talk.');
      if (!navigator.mediaDevices?.getUserMedia) throw new TalkFailure('This browser cannot use the microphone on this page.');
      try {
        this.mic = await navigator.mediaDevices.getUserMedia({
          audio: { channelCount: 1, echoCancellation: true, noiseSuppression: true, autoGainControl: true },
        });
      } catch (error) {
        throw new TalkFailure(microphoneFailure(error));
      }
      if (this.released) return;
      const rate = await this.open(socketUrl(address, location.href));
      if (this.released) return;
      await this.play(rate);
    } catch (error) {
      this.release();
      throw error instanceof TalkFailure ? error : new TalkFailure('Could not start talking.');
    }
  }

  private open(url: string): Promise<number> {
    const socket = new WebSocket(url);
    socket.binaryType = 'arraybuffer';
    this.socket = socket;
    return new Promise<number>((ready, fail) => {
      const timer = setTimeout(() => fail(new TalkFailure('The camera did not answer.')), READY_WAIT_MS);
      const done = () => {
        clearTimeout(timer);
        socket.onmessage = null;
        socket.onerror = null;
        socket.onclose = null;
      };
      socket.onmessage = (event) => {
        const m = readMessage(event.data);
        if (m?.type === 'ready' && typeof m.sample_rate === 'number' && m.sample_rate > 0) {
          done();
          ready(m.sample_rate);
        } else if (m?.type === 'error') {
          done();
          fail(new TalkFailure(text(m.message) ?? 'The camera refused the audio.'));
        }
      };
      // The browser reports a refused or dropped connection as an error and
      // then a close with 1006; the close says more, so the error only waits for it.
      let errored = false;
      socket.onerror = () => {
        errored = true;
      };
      socket.onclose = (event) => {
        done();
        const why =
          event.code === 1006
            ? 'Could not start talking. Someone else may be talking through this camera.'
            : errored
              ? 'Could not reach the recorder.'
              : 'The recorder closed the connection.';
        fail(new TalkFailure(why));
      };
    });
  }

  private async play(sampleRate: number): Promise<void> {
    const socket = this.socket!;
    const context = new AudioContext();
    this.context = context;
    await context.audioWorklet.addModule(workletUrl);
    if (this.released) return;
    const source = context.createMediaStreamSource(this.mic!);
    const blocks = new AudioWorkletNode(context, 'mic-blocks', { numberOfInputs: 1, numberOfOutputs: 1, outputChannelCount: [1] });
    const silence = context.createGain();
    silence.gain.value = 0;
    source.connect(blocks).connect(silence).connect(context.destination);
    const down = new Downsampler(context.sampleRate, sampleRate);
    let levelAt = 0;
    blocks.port.onmessage = (event: MessageEvent<Float32Array>) => {
      if (this.released) return;
      const samples = down.push(event.data);
      if (socket.readyState === WebSocket.OPEN && socket.bufferedAmount < MAX_QUEUED_BYTES && samples.length > 0) socket.send(littleEndianPcm(samples));
      const now = performance.now();
      if (now - levelAt >= LEVEL_EVERY_MS) {
        levelAt = now;
        this.callbacks.onLevel(blockLevel(event.data));
      }
    };
    socket.onmessage = (event) => {
      const m = readMessage(event.data);
      if (m?.type === 'ended') this.end(m.reason === 'time_limit' ? 'Talking stopped after five minutes. Press Talk to continue.' : null);
      else if (m?.type === 'error') this.end(text(m.message) ?? 'The camera closed the audio channel.');
    };
    socket.onclose = () => this.end('The connection to the recorder was lost.');
    socket.onerror = null;
  }

  private end(message: string | null) {
    if (this.released) return;
    this.release();
    this.callbacks.onEnd(message);
  }

  /** Stops the microphone, the audio and the socket; safe to call more than once. */
  release(): void {
    this.released = true;
    this.mic?.getTracks().forEach((t) => t.stop());
    this.mic = null;
    this.context?.close().catch(() => {});
    this.context = null;
    const socket = this.socket;
    this.socket = null;
    if (socket) {
      socket.onmessage = null;
      socket.onclose = null;
      socket.onerror = null;
      if (socket.readyState === WebSocket.OPEN || socket.readyState === WebSocket.CONNECTING) socket.close(1000);
    }
  }
}
