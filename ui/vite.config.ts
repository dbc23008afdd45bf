import { execSync } from 'node:child_process';
import type { Plugin } from 'vite';
import { defineConfig } from 'vitest/config';
import preact from '@preact/preset-vite';

// The source revision the console was built from, as its own small file.
function clientRevision(): Plugin {
  return {
    name: 'client-revision',
    apply: 'build',
    generateBundle() {
      let revision = 'unknown';
      try {
        revision = execSync('git rev-parse --short=7 HEAD', { stdio: ['ignore', 'pipe', 'ignore'] })
          .toString()
          .trim();
      } catch {
        // Not a checkout: the file still exists, it just can't name a revision.
      }
      this.emitFile({ type: 'asset', fileName: 'CLIENT_REVISION', source: `${revision}\r\n` });
    },
  };
}

export default defineConfig({
  plugins: [preact({ prerender: { enabled: false } }), clientRevision()],
  // Relative addresses, so the page works wherever it is served from (the desktop program's own scheme too).
  base: './',
  build: {
    outDir: '../ui-dist',
    emptyOutDir: true,
    target: 'es2022',
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    sourcemap: false,
    rollupOptions: {
      output: {
        // A section's screen chunk is named after its section, so a look at the assets tells which is which.
        chunkFileNames: (chunk) => {
          const screen = /\/src\/([a-z]+)\/Screen\.tsx$/.exec(chunk.facadeModuleId ?? '');
          return `assets/${screen ? `${screen[1]}-screen` : '[name]'}-[hash].js`;
        },
      },
    },
  },
  test: {
    environment: 'happy-dom',
    // Screens' rules are checked in a zone with summer time and in US English, unless a test pins another.
    env: { TZ: 'America/New_York', LANG: 'en_US.UTF-8' },
    include: ['src/**/*.test.ts?(x)', 'tests/**/*.test.ts?(x)'],
    reporters: ['default', './tests/plain-reporter.ts'],
  },
});
