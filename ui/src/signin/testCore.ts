// Test support for screens: the built core module loaded under the DOM test
// environment, where the request layer's own loader can't find its file.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { vi } from 'vitest';
import { initCore } from '../core/wasm';

export async function loadCoreInDom(): Promise<void> {
  const bytes = readFileSync(join(import.meta.dirname, '../core/generated/core.wasm'));
  vi.stubGlobal('fetch', async () => new Response(bytes, { headers: { 'Content-Type': 'application/wasm' } }));
  // Streaming compilation takes only Node's own responses, not the DOM's.
  const streaming = Object.getOwnPropertyDescriptor(WebAssembly, 'instantiateStreaming');
  Object.defineProperty(WebAssembly, 'instantiateStreaming', { value: undefined, configurable: true });
  try {
    await initCore('/core.wasm');
  } finally {
    if (streaming) Object.defineProperty(WebAssembly, 'instantiateStreaming', streaming);
    vi.unstubAllGlobals();
  }
}
