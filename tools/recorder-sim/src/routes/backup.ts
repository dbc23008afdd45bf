// Backups: the whole recorder as a zip (with or without a file name in the
// answer), a raw restore, the passphrase-protected settings backup with its
// restore staged in parts, and the start-up configuration file. Switches on
// `/__sim/backup` make a part fail, the status missing, unlocking refused
// for good (410) or a recorder that cannot restart itself; its answer also
// says whether a whole-recorder backup waits for the next start.
import { createHash, randomUUID } from 'node:crypto';
import { jsonObject, rfc3339, type Json } from '../http.js';
import { failure, ok, type Router } from '../router.js';
import type { SimState } from '../state.js';
import { storedZip, zipNames } from '../zip.js';

interface Staged {
  id: string;
  state: string;
  size_bytes: number;
  received_bytes: number;
  bytes: Buffer[];
  source?: Json;
  check?: string;
  wrong: number;
  /** The recorder's start during which the restore was confirmed: it is applied at a later one. */
  confirmedDuring?: number;
}

interface Switches {
  /** Content-Disposition on the whole-recorder backup. */
  named: boolean;
  /** The status route answers 404, as on an older recorder. */
  missing: boolean;
  part_bytes: number;
  /** The Nth part request (counted from 1) answers 409 once. */
  fail_part: number;
  /** Unlocking answers 410 as after too many wrong passphrases. */
  gone: boolean;
  /** The confirm answer's `restarting`. */
  restarting: boolean;
}

const MAGIC = 'TVNB1\n';
/** The file every whole-recorder backup holds. */
const BACKUP_MEMBER = 'recorder.json';
const SAMPLE_CONFIG: Json = { http_port: 8443, retention_days: 30, motion_sensitivity: 'medium', camera_paths: { 'cam-front': '/data/front' } };
const hash = (text: string) => createHash('sha256').update(text.normalize('NFC')).digest('hex');

/** What a settings backup holds after its first line, or null when it is cut short or damaged. */
function readArchive(text: string): { source: Json; check: string } | null {
  const inside = jsonObject(Buffer.from(text));
  const source = inside?.source;
  if (!inside || typeof source !== 'object' || source === null || typeof inside.check !== 'string') return null;
  return { source: source as Json, check: inside.check };
}

export default function backup(r: Router): void {
  const fresh = (): Switches => ({ named: true, missing: false, part_bytes: 0, fail_part: 0, gone: false, restarting: true });
  let switches = fresh();
  let archives = new Map<string, Buffer>();
  let pending: Staged | null = null;
  let parts = 0;
  let lastBackup: Json | null = null;
  let lastRestore: Json | null = null;
  let config: Json = { ...SAMPLE_CONFIG };
  // A whole-recorder backup taken in, used at the next start.
  let wholeStaged = false;
  r.onReset(() => {
    wholeStaged = false;
    switches = fresh();
    archives = new Map();
    pending = null;
    parts = 0;
    lastBackup = null;
    lastRestore = null;
    config = { ...SAMPLE_CONFIG };
  });

  const shown = (s: Staged) => ({ id: s.id, state: s.state, size_bytes: s.size_bytes, received_bytes: s.received_bytes, source: s.source });
  // A confirmed restore is applied when the recorder next starts (the `restart` machine), never before.
  const settle = (state: SimState) => {
    if (pending?.state === 'confirmed' && !state.restarting && pending.confirmedDuring !== state.boots) {
      lastRestore = { at: rfc3339(Date.now()), outcome: 'restored', source: pending.source, config_saved: true };
      pending = null;
    }
  };

  r.get('/v1/recorder/backup', ({ state }) => {
    const body = storedZip([[BACKUP_MEMBER, Buffer.from(JSON.stringify(state.identity))]]);
    const headers: Record<string, string> = { 'content-type': 'application/zip' };
    if (switches.named) headers['content-disposition'] = 'attachment; filename="recorder-backup.zip"';
    return { body, headers };
  }, 'recorder_config.manage');

  r.post('/v1/recorder/restore', ({ req }) => {
    const names = zipNames(req.body);
    if (req.body.subarray(0, 2).toString() !== 'PK') return failure(400, 'this is not a recorder backup');
    if (!names) return failure(400, 'this backup is damaged or incomplete');
    if (!names.includes(BACKUP_MEMBER)) return failure(400, 'this zip file is not a recorder backup');
    wholeStaged = true;
    return ok({ summary: { created_at: rfc3339(Date.now() - 86_400_000), from_version: '1.2.0', cameras: 3, users: 1, same_recorder: true, config_restored: true } });
  }, 'recorder_config.manage');

  r.get('/v1/system/backup', ({ state }) => {
    if (switches.missing) return failure(404, 'not found');
    settle(state);
    return ok({
      schema_version: 1,
      min_passphrase_length: 8,
      part_bytes: switches.part_bytes,
      restore_allowed: true,
      last_backup: lastBackup,
      last_restore: lastRestore,
      pending_restore: pending && shown(pending),
    });
  }, 'system.settings.write');

  r.post('/v1/system/backup/archives', ({ state, body, user }) => {
    const passphrase = typeof body?.passphrase === 'string' ? body.passphrase : '';
    if ([...passphrase].length < 8) return failure(400, 'the passphrase is too short');
    const id = randomUUID();
    const source = { recorder_name: 'Simulated site', created_at: rfc3339(Date.now()), version: state.identity.version };
    archives.set(id, Buffer.from(MAGIC + JSON.stringify({ source, check: hash(passphrase) })));
    lastBackup = { at: rfc3339(Date.now()), by: user.username };
    return ok({ id, filename: 'simulated-site-settings.tvnbackup', contents: { pictures_included: true } });
  }, 'system.settings.write');

  r.get('/v1/system/backup/archives/:id', ({ params }) => {
    const archive = archives.get(params.id);
    if (!archive) return failure(404, 'no such backup');
    return { body: archive, headers: { 'content-type': 'application/octet-stream' } };
  }, 'system.settings.write');

  r.delete('/v1/system/backup/archives/:id', ({ params }) => {
    archives.delete(params.id);
    return ok({});
  }, 'system.settings.write');

  r.post('/v1/system/backup/restores', ({ body }) => {
    const size = Number(body?.size_bytes);
    if (!Number.isInteger(size) || size <= 0) return failure(400, 'size_bytes must be a positive whole number');
    pending = { id: randomUUID(), state: 'uploading', size_bytes: size, received_bytes: 0, bytes: [], wrong: 0 };
    return ok(shown(pending));
  }, 'system.settings.write');

  r.post('/v1/system/backup/restores/:id/parts', ({ req, params }) => {
    if (pending?.id !== params.id) return failure(404, 'no such restore');
    parts += 1;
    if (parts === switches.fail_part) return failure(409, 'the part did not arrive whole');
    if (Number(req.query.get('offset')) !== pending.received_bytes) return failure(409, 'the part does not start where the upload stands');
    pending.bytes.push(req.body);
    pending.received_bytes += req.body.length;
    if (pending.received_bytes >= pending.size_bytes) {
      const whole = Buffer.concat(pending.bytes).toString();
      if (!whole.startsWith(MAGIC)) {
        pending = null;
        return failure(400, 'this file is not a settings backup');
      }
      const inside = readArchive(whole.slice(MAGIC.length));
      if (!inside) {
        pending = null;
        return failure(400, 'this settings backup is damaged or incomplete');
      }
      pending.source = inside.source;
      pending.check = inside.check;
      pending.state = 'locked';
    }
    return ok(shown(pending));
  }, 'system.settings.write');

  r.post('/v1/system/backup/restores/:id/unlock', ({ params, body }) => {
    if (pending?.id !== params.id) return failure(404, 'no such restore');
    if (switches.gone || pending.wrong >= 3) {
      pending = null;
      return failure(410, 'too many wrong passphrases');
    }
    if (hash(String(body?.passphrase ?? '')) !== pending.check) {
      pending.wrong += 1;
      return failure(403, 'wrong passphrase');
    }
    pending.state = 'unlocked';
    return ok({
      ...shown(pending),
      preview: {
        source: pending.source,
        same_recorder: true,
        caller_in_backup: true,
        contents: { cameras: 3, users: 2, recording_policies: 1, notification_targets: 0, profiles: 0, pictures: 0, pictures_included: true },
        cameras: [],
        users: [{ username: 'installer', role: 'admin', change: 'added' }],
        warnings: [],
        unchanged: [],
      },
    });
  }, 'system.settings.write');

  r.post('/v1/system/backup/restores/:id/apply', ({ state, params, body }) => {
    if (pending?.id !== params.id || pending.state === 'uploading') return failure(404, 'no such restore');
    if (body?.confirm === undefined) return ok({ confirmation_token: `ct-${pending.id}` });
    if (body.confirm !== 'QXMZMSI_VUGAJKJE' || body.confirmation_token !== `ct-${pending.id}`) return failure(400, 'the confirmation does not match');
    pending.state = 'confirmed';
    pending.confirmedDuring = state.boots;
    if (switches.restarting) state.restarting = true;
    return ok({ restarting: switches.restarting, restart_after_ms: 500 });
  }, 'system.settings.write');

  r.delete('/v1/system/backup/restores/:id', ({ params }) => {
    if (pending?.id === params.id && pending.state !== 'confirmed') pending = null;
    return ok({});
  }, 'system.settings.write');

  r.get('/v1/recorder/config-backup', () => ({
    body: JSON.stringify(config, null, 2),
    headers: { 'content-type': 'application/json', 'content-disposition': 'attachment; filename="config.json"' },
  }), 'system.settings.write');

  r.post('/v1/recorder/config-restore', ({ req, body }) => {
    if (!body) return failure(400, 'the configuration must be a JSON object');
    const known = Object.keys(SAMPLE_CONFIG);
    const changes = Object.entries(body)
      .filter(([key, value]) => known.includes(key) && JSON.stringify(value) !== JSON.stringify(config[key]))
      .map(([key, value]) => ({ key, from: config[key], to: value }));
    const ignored = Object.keys(body).filter((key) => !known.includes(key));
    if (req.query.get('dry_run') !== 'true') for (const change of changes) config[change.key] = change.to;
    return ok({ changes, ignored });
  }, 'system.settings.write');

  // {named?, missing?, part_bytes?, fail_part?, gone?, restarting?}; answers the switches, the parts asked so far,
  // the staged settings restore and whether a whole-recorder backup is staged.
  r.control('POST', '/__sim/backup', ({ body }) => {
    for (const key of Object.keys(switches) as (keyof Switches)[]) {
      if (body && typeof body[key] === typeof switches[key]) (switches as unknown as Json)[key] = body[key];
    }
    return ok({ ...switches, parts, pending: pending && shown(pending), whole_staged: wholeStaged });
  });
}
