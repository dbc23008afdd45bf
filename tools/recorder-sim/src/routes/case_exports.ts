// An investigation built into one ZIP file: a build starts "building" and the
// "case-exports" machine moves every running build on by half (body
// {"fail": "reason"} fails them instead). The finished file is only handed
// out with the session's bearer header: a token in the address is refused.
import { createHash } from 'node:crypto';
import { rfc3339 } from '../http.js';
import { failure, ok, type Router } from '../router.js';
import { newId, type SimState } from '../state.js';
import { storedZip } from '../zip.js';
import { cases, findCase, type SimCase, type SimCaseExport } from './cases.js';

const EXPORT = 'case.export';

function fileOf(c: SimCase): Buffer {
  const lines = c.items.map((i) => `${i.kind}\t${i.from ?? ''}\t${i.caption ?? i.text}`).join('\n');
  return storedZip([
    ['investigation.txt', Buffer.from(`${c.title}\n\n${c.summary}\n`)],
    ['items.tsv', Buffer.from(lines)],
  ]);
}

const running = (state: SimState) => cases(state).filter((c) => c.export?.state === 'building');

export default function caseExports(r: Router): void {
  r.post('/v1/cases/:id/exports', ({ state, params, user }) => {
    const c = findCase(state, params.id);
    if (!c) return failure(404, 'no such case');
    if (c.export?.state === 'building') return failure(409, 'a download is already being built');
    const built: SimCaseExport = {
      id: newId(state, 'export'),
      state: 'building',
      progress: 0,
      stage: 'Collecting the footage',
      skipped: [],
      requested_by: user.display_name,
      created_at: rfc3339(Date.now()),
    };
    c.export = built;
    return ok(built);
  }, EXPORT);

  r.get('/v1/cases/:id/exports/:export', ({ state, params }) => {
    const built = findCase(state, params.id)?.export;
    return built && built.id === params.export ? ok(built) : failure(404, 'no such download');
  });

  r.get('/v1/cases/:id/exports/:export/download', ({ state, params, req }) => {
    if (!/^Bearer \S+$/i.test(req.headers.authorization ?? '')) return failure(401, 'the download needs the bearer header');
    const c = findCase(state, params.id);
    if (!c || c.export?.id !== params.export) return failure(404, 'no such download');
    if (c.export.state !== 'ready') return failure(409, 'the download is not ready');
    const body = fileOf(c);
    return {
      body,
      headers: { 'content-type': 'application/zip', 'content-disposition': `attachment; filename="investigation-${c.id}.zip"` },
    };
  }, EXPORT);

  r.machine('case-exports', (state, body) => {
    const moved = running(state);
    for (const c of moved) {
      const built = c.export!;
      if (typeof body?.fail === 'string') {
        Object.assign(built, { state: 'failed', error: body.fail || undefined });
        continue;
      }
      built.progress = Math.min(1, built.progress + 0.5);
      built.stage = built.progress < 1 ? 'Copying the clips' : undefined;
      if (built.progress >= 1) {
        const file = fileOf(c);
        Object.assign(built, {
          state: 'ready',
          size_bytes: file.length,
          sha256: createHash('sha256').update(file).digest('hex'),
          ready_at: rfc3339(Date.now()),
          skipped: c.items.filter((i) => i.has_footage === false).map((i) => `${i.kind} ${i.id}: its footage is gone`),
        });
      }
    }
    return moved.map((c) => c.export);
  });
}
