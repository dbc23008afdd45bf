// Test entries bundled by Vite from the console's sources and served into
// the console's own page as same-origin files, under its security policy:
// for tests that need parts of the console that the built page does not
// hand out.
import preact from '@preact/preset-vite';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Page } from '@playwright/test';
import { build, type Plugin } from 'vite';

const TYPES: Record<string, string> = { '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css' };

export interface Harness {
  /** The address prefix the files are served under, like "/__shell/". */
  prefix: string;
  dir: string;
}

/**
 * Bundles `entry` (a file, or a module made by `plugin`) as `<prefix>harness.js`,
 * with its style sheet, if any, as `<prefix>harness.css`.
 */
export async function buildHarness(prefix: string, entry: string, plugin?: Plugin): Promise<Harness> {
  const dir = await mkdtemp(join(tmpdir(), 'harness-'));
  await build({
    configFile: false,
    logLevel: 'warn',
    root: fileURLToPath(new URL('../..', import.meta.url)),
    base: prefix,
    plugins: [preact({ prerender: { enabled: false } }), ...(plugin ? [plugin] : [])],
    build: {
      outDir: dir,
      emptyOutDir: true,
      target: 'es2022',
      assetsInlineLimit: 0,
      modulePreload: false,
      rollupOptions: {
        input: entry,
        output: {
          entryFileNames: 'harness.js',
          // One known name for the style sheet, which the test adds to the page itself.
          assetFileNames: (asset) => (asset.names[0]?.endsWith('.css') ? 'harness.css' : '[name]-[hash][extname]'),
          format: 'es',
        },
      },
    },
  });
  return { prefix, dir };
}

export async function removeHarness(harness: Harness | undefined): Promise<void> {
  if (harness) await rm(harness.dir, { recursive: true, force: true });
}

/** Answers the page's requests under the harness prefix from the bundle. */
export async function serveHarness(page: Page, harness: Harness): Promise<void> {
  await page.route(`**${harness.prefix}**`, async (route) => {
    const name = new URL(route.request().url()).pathname.slice(harness.prefix.length);
    const body = await readFile(join(harness.dir, name)).catch(() => null);
    if (!body) return route.fulfill({ status: 404, body: 'missing' });
    await route.fulfill({ body, contentType: TYPES[extname(name)] ?? 'application/octet-stream' });
  });
}

/** Adds the harness's script (and style sheet) to the page that is open. */
export async function addHarness(page: Page, harness: Harness, styles = false): Promise<void> {
  if (styles) await page.addStyleTag({ url: `${harness.prefix}harness.css` });
  await page.addScriptTag({ url: `${harness.prefix}harness.js`, type: 'module' });
}
