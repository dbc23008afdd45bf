// Which recorder settings the General card's edits change.
import type { RecorderSettings } from '../core/api';
import { addressError, normalizeAddress } from './address';

export interface RecorderEdits {
  site_name?: string;
  external_url?: string;
}

/** The keys to send: only those whose cleaned text differs from what is stored. */
export function recorderChanges(stored: RecorderSettings, edits: RecorderEdits): Record<string, string> {
  const changes: Record<string, string> = {};
  if (edits.site_name !== undefined) {
    const name = edits.site_name.trim();
    if (name !== (stored.site_name ?? '')) changes.site_name = name;
  }
  if (edits.external_url !== undefined) {
    const address = normalizeAddress(edits.external_url);
    if (address !== (stored.external_url ?? '')) changes.external_url = address;
  }
  return changes;
}

/** The address message, once the address was edited. */
export function editedAddressError(edits: RecorderEdits): string | null {
  return edits.external_url === undefined ? null : addressError(edits.external_url);
}
