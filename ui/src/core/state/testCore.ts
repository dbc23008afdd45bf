// Test support: the built core module loaded in a DOM test environment, where
// `import.meta.url` is not a file address.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { vi } from 'vitest';
import { initCore } from '../wasm';

export async function loadCoreInDom(): Promise<void> {
  const bytes = readFileSync(resolve(process.cwd(), 'src/core/generated/core.wasm'));
  // The DOM environment's Response is not one the engine's streaming compiler takes: compile from the bytes.
  const streaming = WebAssembly.instantiateStreaming;
  vi.stubGlobal('fetch', async () => new Response(bytes, { headers: { 'Content-Type': 'application/wasm' } }));
  (WebAssembly as { instantiateStreaming?: unknown }).instantiateStreaming = undefined;
  try {
    await initCore('/core.wasm');
  } finally {
    WebAssembly.instantiateStreaming = streaming;
    vi.unstubAllGlobals();
  }
}
