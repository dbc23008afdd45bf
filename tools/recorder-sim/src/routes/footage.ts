// The recorder's footage search: described stretches of recordings matched
// by words, camera, time and kind, a page at a time. Like some recorders, a
// next page starts with the last item of the page before, so a client has to
// drop what it already holds. Tests replace the segments with
// POST /__sim/footage {items}.
import type { FootageSegment } from '../fixtures/footage.js';
import { ok, type Router } from '../router.js';

const DEFAULT_LIMIT = 30;

function matches(segment: FootageSegment, query: URLSearchParams): boolean {
  const words = (query.get('q') ?? '').toLowerCase().split(/\s+/).filter(Boolean);
  const text = [segment.description ?? '', ...segment.objects.map((o) => o.label), ...segment.events.map((e) => e.label)]
    .join(' ')
    .toLowerCase();
  const kinds = query.getAll('kind');
  const camera = query.get('camera_id');
  const from = query.has('from') ? Date.parse(query.get('from')!) : -Infinity;
  const to = query.has('to') ? Date.parse(query.get('to')!) : Infinity;
  return (
    words.every((w) => text.includes(w)) &&
    (kinds.length === 0 || kinds.some((k) => segment.objects.some((o) => o.kind === k) || segment.events.some((e) => e.label === k))) &&
    (!camera || segment.camera_id === camera) &&
    Date.parse(segment.to) >= from &&
    Date.parse(segment.from) <= to
  );
}

export default function footage(r: Router): void {
  r.get('/v1/footage/search', ({ state, req }) => {
    const found = state.footage.filter((s) => matches(s, req.query));
    const limit = Math.max(1, Number(req.query.get('limit') ?? DEFAULT_LIMIT) || DEFAULT_LIMIT);
    const offset = Math.max(0, Number(/^c(\d+)$/.exec(req.query.get('cursor') ?? '')?.[1] ?? 0));
    const end = offset + limit;
    // The next page repeats this page's last item.
    return ok({ items: found.slice(offset, end), next_cursor: end < found.length ? `c${end - 1}` : '' });
  });

  r.control('POST', '/__sim/footage', ({ state, body }) => {
    state.footage = Array.isArray(body?.items) ? (body.items as FootageSegment[]) : [];
    return ok({ items: state.footage.length });
  });
}
