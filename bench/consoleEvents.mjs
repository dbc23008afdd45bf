// The recorder's wire events mapped to the console's events in plain JS: the
// same fields the core module writes, for benches that need a yardstick
// holding the same data. Written without imports, so a page can take this
// file's text as a script (with the one "export" word dropped).
const trimmedOrNull = (t) => (typeof t === 'string' && t.trim() !== '' ? t.trim() : null);
const time = (t) => (typeof t === 'string' ? Date.parse(t) : NaN);
const timeOrNull = (t) => { const ms = time(t); return Number.isNaN(ms) ? null : ms; };
const positive = (n) => (typeof n === 'number' && n > 0 ? n : null);
const OWN = new Set(['person', 'vehicle', 'package', 'animal', 'object', 'doorbell', 'bookmark', 'talk']);
const SYSTEM = new Set(['camera_online', 'camera_offline', 'recording_gap', 'recording_resumed']);
function category(typeId) {
  const t = typeId.replace(/[A-Z]/g, (c) => c.toLowerCase());
  if (OWN.has(t)) return t;
  if (SYSTEM.has(t)) return 'system';
  return t.includes('motion') ? 'motion' : 'other';
}
function label(typeId) {
  if (typeId === '') return 'Event';
  const s = typeId.replaceAll('_', ' ');
  const first = String.fromCodePoint(s.codePointAt(0));
  return first.toUpperCase() + s.slice(first.length);
}
function mapStep(s) {
  const at = timeOrNull(s.at);
  if (at === null) return null;
  return {
    at_ms: at, by: s.by ?? '', source: trimmedOrNull(s.source), said: s.said ?? '', label: trimmedOrNull(s.label),
    score: positive(s.score), model: trimmedOrNull(s.model), title: trimmedOrNull(s.title), text: trimmedOrNull(s.text),
    urgency: trimmedOrNull(s.urgency), count: Math.max(s.count ?? 1, 1), last_at_ms: timeOrNull(s.last_at),
  };
}
function mapAssistant(a) {
  const summary = trimmedOrNull(a?.summary);
  if (!a || summary === null) return null;
  return {
    task: a.task ?? '', title: trimmedOrNull(a.title), summary, urgency: trimmedOrNull(a.urgency), score: a.score ?? null,
    category: trimmedOrNull(a.category), model: a.model ?? '', at_ms: timeOrNull(a.at),
  };
}
function mapRecognised(r) {
  if (!r || typeof r !== 'object') return null;
  const faces = (Array.isArray(r.faces) ? r.faces : []).map((f) => ({
    box: f.box, match: f.match, profile_id: trimmedOrNull(f.profile_id), name: trimmedOrNull(f.name), similarity: positive(f.similarity),
  }));
  return faces.length ? { faces, vehicle: null } : null;
}
export function mapEvent(w) {
  const occurred = time(w.occurred_at);
  if (Number.isNaN(occurred)) throw new Error(`bad timestamp: ${w.occurred_at}`);
  const lbl = label(w.type_id);
  const note = trimmedOrNull(w.payload?.note);
  return {
    id: w.id, camera_id: w.camera_id, type_id: w.type_id, category: category(w.type_id), label: lbl,
    summary: w.type_id === 'bookmark' ? (note ?? 'Bookmark') : `${lbl} detected`,
    critical: w.type_id === 'camera_offline' || w.type_id === 'recording_gap' || w.type_id === 'audio_alarm' || w.type_id === 'tamper',
    occurred_at_ms: occurred, severity: w.severity ?? '', source: w.source ?? '', acknowledged: w.acknowledged_at !== undefined,
    acknowledged_by: w.acknowledged_by ?? null, note, clip_id: w.clip_id ?? null, thumbnail_url: w.thumbnail_url ?? null,
    snapshot_url: w.snapshot_url ?? null, audio_url: w.audio_url ?? null, thing: trimmedOrNull(w.label),
    reports: Math.max(w.reports ?? 1, 1), last_at_ms: timeOrNull(w.last_at),
    steps: (w.steps ?? []).map(mapStep).filter((s) => s !== null), assistant: mapAssistant(w.assistant),
    best_snapshot_url: trimmedOrNull(w.best_snapshot_url), recognised: mapRecognised(w.recognised),
    face_snapshot_url: trimmedOrNull(w.face_snapshot_url), vehicle_snapshot_url: trimmedOrNull(w.vehicle_snapshot_url),
    conversation: null,
  };
}
