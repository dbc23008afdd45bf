// Test support: the built core module loaded for a test (in Node or in the DOM
// test environment), and a transport that records what the request layer
// sends and answers from a script.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { vi } from 'vitest';
import type { Transport, TransportRequest } from './backend';
import { initCore } from './wasm';
import type { ConsoleSession } from './wasm';

export async function loadCore(): Promise<void> {
  // The DOM environment's `import.meta.url` is not a file address, so the file is found by folder.
  const bytes = readFileSync(join(import.meta.dirname, 'generated/core.wasm'));
  vi.stubGlobal('fetch', async () => new Response(bytes, { headers: { 'Content-Type': 'application/wasm' } }));
  // Streaming compilation takes only Node's own responses, not the DOM's: compile from the bytes.
  const streaming = Object.getOwnPropertyDescriptor(WebAssembly, 'instantiateStreaming');
  Object.defineProperty(WebAssembly, 'instantiateStreaming', { value: undefined, configurable: true });
  try {
    await initCore('/core.wasm');
  } finally {
    if (streaming) Object.defineProperty(WebAssembly, 'instantiateStreaming', streaming);
    vi.unstubAllGlobals();
  }
}

export function json(status: number, value: unknown, headers: Record<string, string> = {}): Response {
  return new Response(value === undefined ? '' : JSON.stringify(value), {
    status,
    headers: { 'content-type': 'application/json', ...headers },
  });
}

export function session(token = 'tok', expiresInMs = 24 * 3_600_000): ConsoleSession {
  return { token, expires_at_ms: Date.now() + expiresInMs, username: 'ann', is_admin: true, must_change_password: false };
}

/** A refresh answer as the recorder sends it. */
export function refreshAnswer(token: string): Response {
  return json(200, {
    access_token: token,
    expires_at: new Date(Date.now() + 24 * 3_600_000).toISOString(),
    user: { username: 'ann', role: 'admin' },
  });
}

export interface Recording {
  sent: TransportRequest[];
  transport: Transport;
}

/** Records each request; `answer` gives the response (200 `{}` by default). */
export function recording(answer: (request: TransportRequest) => Response | Promise<Response> = () => json(200, {})): Recording {
  const sent: TransportRequest[] = [];
  return {
    sent,
    transport: async (request) => {
      sent.push(request);
      return answer(request);
    },
  };
}

export function header(request: TransportRequest, name: string): string | undefined {
  return request.headers.find(([n]) => n.toLowerCase() === name.toLowerCase())?.[1];
}

/** A response body delivered in these pieces. */
export function pieces(status: number, chunks: string[]): Response {
  const encoder = new TextEncoder();
  const body = new ReadableStream<Uint8Array>({
    start(controller) {
      for (const chunk of chunks) controller.enqueue(encoder.encode(chunk));
      controller.close();
    },
  });
  return new Response(body, { status });
}
