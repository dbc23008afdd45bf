// What a chosen restore file is: a configuration file (JSON) or a backup archive.
export const NOT_READABLE = 'This file is neither a Torvena backup nor a configuration file this recorder can read.';

/** A configuration file starts with "{" (after a byte-order mark and white space) or is named *.json. */
export async function isConfigFile(file: Blob, name: string): Promise<boolean> {
  if (/\.json$/i.test(name)) return true;
  const head = await file.slice(0, 64).text();
  return head.replace(/^\uFEFF/, '').trimStart().startsWith('{');
}

export type ParsedConfig = { ok: true; config: Record<string, unknown> } | { ok: false; message: string };

/** The file as a configuration: only a plain JSON object is one. */
export async function parseConfigFile(file: Blob): Promise<ParsedConfig> {
  let value: unknown;
  try {
    value = JSON.parse((await file.text()).replace(/^\uFEFF/, ''));
  } catch {
    return { ok: false, message: NOT_READABLE };
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return { ok: false, message: NOT_READABLE };
  return { ok: true, config: value as Record<string, unknown> };
}

/** A configuration value as text: texts, numbers and truth values have one, anything else none. */
export function valueText(value: unknown): string | null {
  if (typeof value === 'string') return value === '' ? '(empty)' : value;
  if (typeof value === 'number' || typeof value === 'boolean') return String(value);
  return null;
}

export function changeText(change: { key: string; from?: unknown; to?: unknown }): string {
  const from = valueText(change.from);
  const to = valueText(change.to);
  return from !== null && to !== null ? `${change.key}: ${from} → ${to}` : change.key;
}

/** The sentence with a full stop unless it already ends in one. */
export const sentence = (text: string) => (/[.!?]$/.test(text) ? text : `${text}.`);
