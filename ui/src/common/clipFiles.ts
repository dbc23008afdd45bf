// Saving a clip's file: through the recorder's own address when it gives a
// safe one, else by fetching the file.
import { downloadAddress, saveBlob } from '../core/files';
import type { ConsoleApi } from '../core/api';
import type { Clip } from '../storage/types';

// Characters no file system takes in a name, and the control characters.
const UNSAFE = /[\\/:*?"<>|\u0000-\u001f]+/g;

export function clipFileName(clip: Pick<Clip, 'id' | 'label'>): string {
  const name = (clip.label ?? '').replace(UNSAFE, ' ').replace(/\s+/g, ' ').trim();
  return `${name || `clip-${clip.id}`}.mp4`;
}

/** An address from the recorder is followed only when it is http(s) or relative to the page. */
export function isSafeAddress(address: unknown): address is string {
  if (typeof address !== 'string' || address.trim() === '') return false;
  const scheme = /^\s*([a-z][a-z0-9+.-]*):/i.exec(address);
  return !scheme || ['http', 'https'].includes(scheme[1].toLowerCase());
}

export async function downloadClip(api: ConsoleApi, clip: Pick<Clip, 'id' | 'label' | 'download_url'>): Promise<void> {
  let address = clip.download_url;
  if (!address) address = ((await api.clip(clip.id)) as Clip | null)?.download_url;
  const fileName = clipFileName(clip);
  if (isSafeAddress(address)) downloadAddress(address, fileName);
  else saveBlob(await api.clipFile(clip.id), fileName);
}
