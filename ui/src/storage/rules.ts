// Recording rules: their texts, and the rule dialog's starting values,
// checks and the body it sends. Nothing here does I/O.
import { grouped } from '../core/storage/counts';
import { countText } from '../kit/textLimit';
import type { EventQuality, RecordingPolicy } from '../core/storage/types';

/** A whole day in the recorder's nanoseconds. */
export const DAY_NS = 86_400_000_000_000;
export const NEW_RULE_DAYS = 30;
export const SLIDER_MAX_DAYS = 180;
export const DEFAULT_EVENT_SECONDS = 30;

export type Quality = 'full' | 'low' | 'events';

export function qualityOf(policy: Pick<RecordingPolicy, 'event_quality'>): Quality {
  const q = policy.event_quality;
  if (q == null) return 'full';
  return (q.event_types ?? []).length === 0 ? 'low' : 'events';
}

const MODES: Record<string, string> = {
  continuous: 'Continuous',
  motion: 'Motion',
  schedule: 'Scheduled',
  event_triggered: 'Event triggered',
  off: 'Off',
};

export const modeLabel = (mode: string | undefined): string => {
  const word = mode ?? '';
  return Object.hasOwn(MODES, word) ? MODES[word] : word;
};

export const EVENT_KINDS: { id: string; label: string }[] = [
  { id: 'person', label: 'Person' },
  { id: 'vehicle', label: 'Vehicle' },
  { id: 'animal', label: 'Animal' },
  { id: 'package', label: 'Package' },
  { id: 'object', label: 'Object' },
  { id: 'doorbell', label: 'Doorbell' },
  { id: 'motion', label: 'Motion' },
];

export const kindLabel = (id: string): string => EVENT_KINDS.find((k) => k.id === id)?.label ?? id;

export function recordsText(policy: RecordingPolicy): string {
  switch (qualityOf(policy)) {
    case 'full':
      return 'Full quality';
    case 'low':
      return 'Low quality only';
    default:
      return `Low quality; full for ${policy.event_quality!.event_types.map(kindLabel).join(', ').toLowerCase()}`;
  }
}

export function keepForText(retentionNs: number | undefined): string {
  const days = (retentionNs ?? 0) / DAY_NS;
  if (!(days > 0)) return '—';
  if (days < 1) return 'Less than a day';
  const n = Math.round(days);
  return n === 1 ? '1 day' : `${grouped(n)} days`;
}

export interface RuleForm {
  name: string;
  days: string;
  quality: Quality;
  kinds: string[];
  before: string;
  after: string;
}

export function startForm(policy: RecordingPolicy | null): RuleForm {
  const q = policy?.event_quality;
  return {
    name: policy?.name ?? '',
    days: String(policy ? Math.max(1, Math.round((policy.retention_duration ?? 0) / DAY_NS)) : NEW_RULE_DAYS),
    quality: policy ? qualityOf(policy) : 'full',
    kinds: q && q.event_types.length > 0 ? [...q.event_types] : ['person', 'vehicle'],
    before: String(q?.before_seconds ?? DEFAULT_EVENT_SECONDS),
    after: String(q?.after_seconds ?? DEFAULT_EVENT_SECONDS),
  };
}

/** A whole number written in digits, within the limits; else null. */
function wholeIn(text: string, min: number, max: number): number | null {
  const t = text.trim();
  if (!/^\d+$/.test(t)) return null;
  const n = Number(t);
  return n >= min && n <= max ? n : null;
}

/** Where the slider stands for the typed days: clamped to its range, 1 when not a number. */
export function sliderDays(text: string): number {
  const n = Number(text.trim());
  if (text.trim() === '' || !Number.isFinite(n)) return 1;
  return Math.min(SLIDER_MAX_DAYS, Math.max(1, Math.round(n)));
}

export interface RuleErrors {
  name?: string;
  days?: string;
  kinds?: string;
  before?: string;
  after?: string;
}

export const RULE_NAME_LIMIT = 80;

export function ruleErrors(form: RuleForm, start: RuleForm, policy: RecordingPolicy | null, others: RecordingPolicy[]): RuleErrors {
  const errors: RuleErrors = {};
  const name = form.name.trim();
  if (!name) errors.name = 'Enter a name.';
  else if (others.some((p) => p.id !== policy?.id && p.name.trim().toLowerCase() === name.toLowerCase()))
    errors.name = 'Another rule already has this name.';
  else if (countText(name) > RULE_NAME_LIMIT) errors.name = 'A name can be at most 80 characters.';
  if ((!policy || form.days.trim() !== start.days) && wholeIn(form.days, 1, 365) === null)
    errors.days = 'Enter a whole number of days from 1 to 365.';
  if (form.quality === 'events') {
    if (form.kinds.length === 0) errors.kinds = 'Choose at least one kind of event, or record low quality only.';
    if (wholeIn(form.before, 5, 120) === null) errors.before = 'Enter a whole number of seconds from 5 to 120.';
    if (wholeIn(form.after, 5, 600) === null) errors.after = 'Enter a whole number of seconds from 5 to 600.';
  }
  return errors;
}

export const hasErrors = (errors: RuleErrors): boolean => Object.keys(errors).length > 0;

/** The event quality to send: null for full quality. */
export function qualityToSend(form: RuleForm, start: RuleForm): EventQuality | null {
  if (form.quality === 'full') return null;
  if (form.quality === 'low')
    return { event_types: [], before_seconds: Number(start.before), after_seconds: Number(start.after) };
  return { event_types: [...form.kinds], before_seconds: Number(form.before.trim()), after_seconds: Number(form.after.trim()) };
}

function sameSet(a: string[], b: string[]): boolean {
  return a.length === b.length && a.every((x) => b.includes(x));
}

export function qualityChanged(form: RuleForm, start: RuleForm): boolean {
  if (form.quality !== start.quality) return true;
  if (form.quality !== 'events') return false;
  return !sameSet(form.kinds, start.kinds) || Number(form.before) !== Number(start.before) || Number(form.after) !== Number(start.after);
}

export function createBody(form: RuleForm, start: RuleForm): Record<string, unknown> {
  const body: Record<string, unknown> = {
    name: form.name.trim(),
    mode: 'continuous',
    retention_duration: Number(form.days.trim()) * DAY_NS,
    enabled: true,
  };
  const quality = qualityToSend(form, start);
  if (quality !== null) body.event_quality = quality;
  return body;
}

/** Only what changed; an empty object means nothing to send. */
export function patchBody(form: RuleForm, start: RuleForm, policy: RecordingPolicy): Record<string, unknown> {
  const body: Record<string, unknown> = {};
  if (form.name.trim() !== policy.name) body.name = form.name.trim();
  if (form.days.trim() !== start.days) body.retention_duration = Number(form.days.trim()) * DAY_NS;
  if (qualityChanged(form, start)) body.event_quality = qualityToSend(form, start);
  return body;
}
