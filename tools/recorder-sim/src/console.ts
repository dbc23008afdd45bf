// Serves the built console on the recorder's own origin, as a recorder does.
import { readFile, stat } from 'node:fs/promises';
import type { IncomingMessage, ServerResponse } from 'node:http';
import { extname, join, normalize, sep } from 'node:path';
import { jsonObject, sendError, sendJson, type SimRequest } from './http.js';

// A recorder's page may read the maker's release feed from the maker's web
// site and show the street map's tiles from the tile server.
export const CONSOLE_POLICY =
  "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; " +
  "img-src 'self' data: blob: https://tile.openstreetmap.org; media-src 'self' blob:; font-src 'self' data:; connect-src 'self' https://torvena.com; " +
  "object-src 'none'; base-uri 'self'";

const TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

/**
 * How the page is served. Tests of link and markup safety turn the policy
 * off, so that what they see is the console's own checks and not the header.
 */
export interface ConsolePage {
  policy: boolean;
}

export const freshConsolePage = (): ConsolePage => ({ policy: true });

/** POST /__sim/csp {"enabled": false} serves the page without its policy; true serves it again. */
export function serveConsoleSwitch(page: ConsolePage, req: SimRequest, res: ServerResponse): boolean {
  if (req.path !== '/__sim/csp' || req.method !== 'POST') return false;
  const enabled = jsonObject(req.body)?.enabled;
  if (typeof enabled !== 'boolean') sendError(res, 400, 'expected {"enabled": true} or {"enabled": false}');
  else {
    page.policy = enabled;
    sendJson(res, 200, { enabled });
  }
  return true;
}

export async function serveConsole(root: string, page: ConsolePage, req: IncomingMessage, res: ServerResponse): Promise<void> {
  const path = decodeURIComponent(new URL(req.url ?? '/', 'https://sim').pathname);
  const wanted = normalize(join(root, path));
  // Anything outside the console folder, or not there, gets the page itself.
  let file = join(root, 'index.html');
  if (wanted.startsWith(root + sep)) {
    const info = await stat(wanted).catch(() => null);
    if (info?.isFile()) file = wanted;
  }
  const body = await readFile(file);
  const type = TYPES[extname(file)] ?? 'application/octet-stream';
  const headers: Record<string, string> = { 'content-type': type, 'cache-control': 'no-store' };
  if (type.startsWith('text/html') && page.policy) headers['content-security-policy'] = CONSOLE_POLICY;
  res.writeHead(200, headers);
  res.end(body);
}
