// The simulator's own test-only routes under /__sim/: scripts and request
// logs of both sides, reset, state machines, certificate swap, echo. Route
// modules add their own (see routes/).
import type { ServerResponse } from 'node:http';
import { serveConsoleSwitch } from './console.js';
import { sendError, sendJson, type SimRequest } from './http.js';
import type { RequestLog } from './request_log.js';
import type { Match, Script } from './script.js';
import type { Simulator } from './simulator.js';

export interface ControlSide {
  sim: Simulator;
  fingerprint(): string;
  /** Switches to a new certificate; answers its fingerprint. */
  swapCertificate(): string;
}

/** POST {"rules":[...]} adds rules; DELETE forgets them and the log; GET on the log path reads it. */
function scriptRoutes<R extends Match>(
  script: Script<R>,
  log: RequestLog,
  rulesPath: string,
  logPath: string,
  req: SimRequest,
  res: ServerResponse,
): boolean {
  if (req.path === logPath && req.method === 'GET') sendJson(res, 200, log.entries);
  else if (req.path === logPath && req.method === 'DELETE') {
    log.clear();
    sendJson(res, 200, { ok: true });
  } else if (req.path === rulesPath && req.method === 'POST') {
    const rules = (JSON.parse(req.body.toString('utf8')) as { rules?: unknown }).rules;
    if (!Array.isArray(rules)) {
      sendError(res, 400, 'expected {"rules": [...]}');
      return true;
    }
    script.add(rules as R[]);
    sendJson(res, 200, { ok: true });
  } else if (req.path === rulesPath && req.method === 'DELETE') {
    script.clear();
    log.clear();
    sendJson(res, 200, { ok: true });
  } else return false;
  return true;
}

export async function serveControl(side: ControlSide, req: SimRequest, res: ServerResponse): Promise<void> {
  const { sim } = side;
  const { method, path } = req;
  // POST /__sim/health belongs to the health screen's switches (routes/health_history.ts).
  if (path === '/__sim/health' && method === 'GET') return sendJson(res, 200, { ok: true, fingerprint: side.fingerprint() });
  if (path === '/__sim/echo')
    return sendJson(res, 200, { method, url: req.url, headers: req.rawHeaders, body_b64: req.body.toString('base64') });
  if (scriptRoutes(sim.script, sim.log, '/__sim/script', '/__sim/requests', req, res)) return;
  if (scriptRoutes(sim.localScript, sim.localLog, '/__sim/local-script', '/__sim/local-requests', req, res)) return;
  if (path === '/__sim/reset' && method === 'POST') {
    sim.reset();
    return sendJson(res, 200, { ok: true });
  }
  if (path === '/__sim/machines' && method === 'GET') return sendJson(res, 200, sim.router.machineNames());
  if (path === '/__sim/routes' && method === 'GET') return sendJson(res, 200, sim.router.table());
  const advance = /^\/__sim\/advance\/([^/]+)$/.exec(path);
  if (advance && method === 'POST') {
    const body = req.body.length ? (JSON.parse(req.body.toString('utf8')) as Record<string, unknown>) : {};
    const { found, result } = sim.router.advance(decodeURIComponent(advance[1]), sim.state, body);
    return found ? sendJson(res, 200, result ?? null) : sendError(res, 404, `no such machine: ${advance[1]}`);
  }
  if (serveConsoleSwitch(sim.consolePage, req, res)) return;
  if (path === '/__sim/certificate' && method === 'POST')
    return sendJson(res, 200, { fingerprint: side.swapCertificate() });
  if (await sim.router.serveControl(req, res, sim.state)) return;
  res.writeHead(404, { 'content-type': 'text/plain' });
  res.end('no such control route');
}
