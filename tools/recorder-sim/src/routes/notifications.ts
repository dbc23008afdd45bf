// Notification destinations with their rules and tests, the event types
// rules choose from, and the daily summary. A destination whose URL, address
// or server contains "unreachable" fails its test with the recorder's reason;
// one containing "refuses" fails with the status the destination answered.
import type { Json } from '../http.js';
import { rfc3339 } from '../http.js';
import { EVENT_TYPES, type SimTarget } from '../fixtures/notifications.js';
import { failure, ok, type Router } from '../router.js';
import { newId, type SimState } from '../state.js';
import { items } from './lists.js';

const KINDS = ['webhook', 'email', 'ntfy'];

function wire(target: SimTarget): Json {
  const { webhook_secret, ntfy_token, ...shown } = target;
  return target.kind === 'webhook' ? { ...shown, webhook_secret_set: !!webhook_secret } : { ...shown, ntfy_token_set: !!ntfy_token };
}

const text = (x: unknown) => (typeof x === 'string' ? x : undefined);
/** The host of an address, or the part after "@" of a mail address. */
const hostOf = (where: string) => /^[a-z]+:\/\/([^/:?#]+)/i.exec(where)?.[1] ?? where.split('@').pop() ?? where;

function newTarget(state: SimState, body: Json): SimTarget | string {
  const kind = text(body.kind) ?? '';
  if (!KINDS.includes(kind) || (kind === 'ntfy' && !state.notifications.ntfy)) {
    return `kind must be one of ${state.notifications.ntfy ? KINDS.join(', ') : 'webhook, email'}`;
  }
  const name = text(body.name)?.trim();
  if (!name) return 'name is required';
  const target: SimTarget = { id: newId(state, 'target'), kind, name, enabled: body.enabled !== false };
  if (kind === 'webhook') {
    if (!/^https?:\/\/[^/]/.test(text(body.webhook_url) ?? '')) return 'webhook_url must be an http or https URL';
    target.webhook_url = text(body.webhook_url);
    target.webhook_secret = text(body.webhook_secret);
  } else if (kind === 'email') {
    if (!/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(text(body.email_address) ?? '')) return 'email_address is not an address';
    target.email_address = text(body.email_address);
  } else {
    if (!/^[A-Za-z0-9_-]{1,64}$/.test(text(body.ntfy_topic) ?? '')) return 'ntfy_topic is not a topic';
    target.ntfy_server = text(body.ntfy_server);
    target.ntfy_topic = text(body.ntfy_topic);
    target.ntfy_token = text(body.ntfy_token);
    target.ntfy_attach_picture = body.ntfy_attach_picture === true;
  }
  // A new destination receives nothing until its rules are chosen.
  target.rules = { editable: true, custom: false, all_event_types: false, event_types: [], camera_ids: [], quiet_hours: null };
  return target;
}

function rulesFrom(body: Json): Json | string {
  const list = (x: unknown) => (Array.isArray(x) && x.every((v) => typeof v === 'string') ? (x as string[]) : null);
  const eventTypes = list(body.event_types ?? []);
  const cameraIds = list(body.camera_ids ?? []);
  if (typeof body.all_event_types !== 'boolean' || !eventTypes || !cameraIds) return 'rules need all_event_types, event_types and camera_ids';
  const quiet = body.quiet_hours as { start_minute?: unknown; end_minute?: unknown } | null | undefined;
  const minute = (x: unknown) => Number.isInteger(x) && (x as number) >= 0 && (x as number) < 1440;
  if (quiet != null && (!minute(quiet.start_minute) || !minute(quiet.end_minute) || quiet.start_minute === quiet.end_minute)) {
    return 'quiet_hours need two different minutes of the day';
  }
  return { editable: true, custom: false, all_event_types: body.all_event_types, event_types: eventTypes, camera_ids: cameraIds, quiet_hours: quiet ?? null };
}

function digestAnswer(state: SimState): Json {
  const d = state.notifications.digest;
  return {
    time: d.time,
    timezone: d.timezone,
    destinations: state.notifications.targets.map((t) => ({
      target_id: t.id,
      name: t.name,
      kind: t.kind,
      enabled: d.enabled.includes(t.id),
      pictures: t.kind === 'email',
    })),
    ai_summary: d.ai_summary,
    ai_available: d.ai_available,
    last_day: d.last_day,
    last_result: d.last_result,
    next_run_at: d.enabled.length > 0 ? rfc3339(Date.now() + 12 * 3_600_000) : null,
  };
}

export default function notifications(r: Router): void {
  r.get('/v1/event-types', () => ok(items(EVENT_TYPES)));

  r.get('/v1/notification-targets', ({ state }) => ok(items(state.notifications.targets.map(wire))));

  r.post('/v1/notification-targets', ({ state, body }) => {
    const made = newTarget(state, body ?? {});
    if (typeof made === 'string') return failure(400, made);
    state.notifications.targets.push(made);
    return ok(wire(made));
  }, 'system.settings.write');

  const find = (state: SimState, id: string) => state.notifications.targets.find((t) => t.id === id);

  r.patch('/v1/notification-targets/:id', ({ state, params, body }) => {
    const target = find(state, params.id);
    if (!target) return failure(404, 'no such destination');
    if (typeof body?.enabled === 'boolean') target.enabled = body.enabled;
    if (typeof body?.ntfy_attach_picture === 'boolean') target.ntfy_attach_picture = body.ntfy_attach_picture;
    if (typeof body?.name === 'string' && body.name.trim()) target.name = body.name.trim();
    return ok(wire(target));
  }, 'system.settings.write');

  r.put('/v1/notification-targets/:id/rules', ({ state, params, body }) => {
    const target = find(state, params.id);
    if (!target) return failure(404, 'no such destination');
    const rules = rulesFrom(body ?? {});
    if (typeof rules === 'string') return failure(400, rules);
    target.rules = rules;
    return ok(wire(target));
  }, 'system.settings.write');

  r.delete('/v1/notification-targets/:id', ({ state, params }) => {
    const before = state.notifications.targets.length;
    state.notifications.targets = state.notifications.targets.filter((t) => t.id !== params.id);
    return before === state.notifications.targets.length ? failure(404, 'no such destination') : ok({});
  }, 'system.settings.write');

  r.post('/v1/notification-targets/:id/test', ({ state, params }) => {
    const target = find(state, params.id);
    if (!target) return failure(404, 'no such destination');
    const where = `${target.webhook_url ?? ''}${target.email_address ?? ''}${target.ntfy_server ?? ''}`;
    // A place that cannot be reached gives the recorder's reason; one that turns the message away, its status.
    if (where.includes('unreachable')) return ok({ ok: false, error: `could not connect to ${hostOf(where)}: no route to host` });
    if (where.includes('refuses')) return ok({ ok: false, status: 502 });
    return ok({ ok: true });
  }, 'system.settings.write');

  r.get('/v1/digest', ({ state }) => ok(digestAnswer(state)), 'system.settings.read');

  r.put('/v1/digest', ({ state, body }) => {
    const d = state.notifications.digest;
    if (body?.time !== undefined) {
      if (typeof body.time !== 'string' || !/^([01]\d|2[0-3]):[0-5]\d$/.test(body.time)) return failure(400, 'time must look like 08:00');
      d.time = body.time;
    }
    if (body?.destinations !== undefined) {
      const ids = body.destinations;
      if (!Array.isArray(ids) || ids.some((id) => typeof id !== 'string' || !find(state, id))) return failure(400, 'unknown destination');
      d.enabled = ids as string[];
    }
    if (typeof body?.ai_summary === 'boolean') d.ai_summary = body.ai_summary;
    return ok(digestAnswer(state));
  }, 'system.settings.write');

  r.get('/v1/digest/preview', ({ state }) => {
    const day = new Date(Date.now() - 86_400_000).toISOString().slice(0, 10);
    const link = state.settings.external_url ? `${state.settings.external_url}/#/alerts` : '';
    const events = state.events.length;
    return ok({
      site: state.settings.site_name ?? '',
      day,
      headline: events ? `${events} events yesterday` : 'A quiet day',
      summary: events ? 'Most activity was at the front door.' : 'Nothing was seen.',
      totals: { events },
      cameras: events
        ? state.cameras.map((c) => ({ camera_id: c.id, name: c.name, events: state.events.filter((e) => e.camera_id === c.id).length, alerts: 0, went_offline: false }))
        : [],
      top: [],
      link,
    });
  }, 'system.settings.read');

  r.post('/v1/digest/send', ({ state, body }) => {
    const id = text(body?.target_id);
    if (!id || !find(state, id)) return failure(404, 'no such destination');
    state.notifications.sent.push(id);
    return ok({ queued: true });
  }, 'system.settings.write');

  // {ntfy?, targets?, digest?}: whether ntfy is offered, the destinations, fields of the summary.
  r.control('POST', '/__sim/notifications', ({ state, body }) => {
    const side = state.notifications;
    if (typeof body?.ntfy === 'boolean') side.ntfy = body.ntfy;
    if (Array.isArray(body?.targets)) side.targets = body.targets as SimTarget[];
    if (body?.digest && typeof body.digest === 'object') Object.assign(side.digest, body.digest);
    return ok({ ntfy: side.ntfy, targets: side.targets, digest: side.digest, sent: side.sent });
  });
}
