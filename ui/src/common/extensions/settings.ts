// The rules of an extension's settings form: which fields it shows, how a
// typed value is checked and what is sent for it, and the words for sections
// and states. It does no I/O.
import type { Extension, PropertySchema } from '../../core/api/extensions';
import { own } from '../../core/own';
import type { Tone } from '../../kit';

/** The section whose extensions live in the assistant's Settings, not on the Extensions screen. */
export const ASSISTANT_SECTION = 'ai_assistant';
export const ASSISTANT_ID = 'ai_assistant';

const SECTION_TITLES: Record<string, string> = {
  detection: 'Detection',
  recognition: 'Recognition',
  search: 'Search',
  archive: 'Archive',
  camera_bridges: 'Camera bridges',
  smart_home: 'Smart home',
};

export const sectionTitle = (section: string) => own(SECTION_TITLES, section) ?? section;

const STATES: Record<string, { text: string; tone: Tone }> = {
  off: { text: 'Off', tone: 'neutral' },
  running: { text: 'On', tone: 'ok' },
  needs_setup: { text: 'Needs setup', tone: 'warn' },
  error: { text: 'Not working', tone: 'danger' },
};

/** The status badge's words and tone; an unknown state reads as off. */
export const stateBadge = (state: string) => own(STATES, state) ?? STATES.off;

/** The tone of the status detail's notice. */
export const detailTone = (state: string): Tone => (state === 'error' ? 'danger' : state === 'needs_setup' ? 'warn' : 'neutral');

export interface ShownField {
  key: string;
  schema: PropertySchema;
}

/** The form's fields in order: `x-order` (else the properties' own order), without connection pickers. */
export function shownFields(ext: Extension): ShownField[] {
  const schema = ext.settings_schema;
  if (!schema?.properties) return [];
  const keys = schema['x-order'] ?? Object.keys(schema.properties);
  const out: ShownField[] = [];
  for (const key of keys) {
    const property = own(schema.properties, key);
    if (property && property.format !== 'ai-connection') out.push({ key, schema: property });
  }
  return out;
}

const isNumeric = (schema: PropertySchema) => schema.type === 'integer' || schema.type === 'number';

/** A value as the text it is edited and compared as. */
export const valueText = (value: unknown): string => (value === undefined || value === null ? '' : String(value));

function numberError(schema: PropertySchema, text: string): string | null {
  const whole = schema.type === 'integer';
  const n = Number(text);
  const { minimum, maximum } = schema;
  const fits = text !== '' && Number.isFinite(n) && (!whole || Number.isInteger(n)) && !(minimum !== undefined && n < minimum) && !(maximum !== undefined && n > maximum);
  if (fits) return null;
  const kind = whole ? 'a whole number' : 'a number';
  if (minimum !== undefined && maximum !== undefined) return `Enter ${kind} from ${minimum} to ${maximum}.`;
  if (minimum !== undefined) return `Enter ${kind} of at least ${minimum}.`;
  if (maximum !== undefined) return `Enter ${kind} of at most ${maximum}.`;
  return `Enter ${kind}.`;
}

/** What is wrong with an edited value, or null. Text lengths count UTF-16 units, as the recorder's schema does. */
export function validateSetting(schema: PropertySchema, value: unknown): string | null {
  if (schema.type === 'boolean') return null;
  const text = valueText(value).trim();
  if (isNumeric(schema)) return numberError(schema, text);
  if (schema.minLength !== undefined && text.length < schema.minLength)
    return schema.minLength === 1 ? 'This cannot be empty.' : `Enter at least ${schema.minLength} characters.`;
  if (schema.maxLength !== undefined && text.length > schema.maxLength) return `Enter at most ${schema.maxLength} characters.`;
  return null;
}

/** The value to send for an edit, or undefined when nothing is to be sent. */
export function settingValue(schema: PropertySchema, value: unknown): unknown {
  if (schema.type === 'boolean') return value === true;
  const text = valueText(value).trim();
  if (isNumeric(schema)) return text === '' ? undefined : Number(text);
  return text;
}

export type Edits = Record<string, unknown>;

/** The edits with `key` set to `value`, or without it when it reads as the stored value again. */
export function withEdit(edits: Edits, key: string, value: unknown, stored: unknown): Edits {
  const { [key]: _dropped, ...rest } = edits;
  return valueText(value) === valueText(stored) ? rest : { ...rest, [key]: value };
}

/** The PATCH body's settings: the edited keys that convert to a value. */
export function editedSettings(fields: ShownField[], edits: Edits): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const { key, schema } of fields) {
    if (!(key in edits)) continue;
    const value = settingValue(schema, edits[key]);
    if (value !== undefined) out[key] = value;
  }
  return out;
}
