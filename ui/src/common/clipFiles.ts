// Saving a clip's file: through the recorder's own address when it gives a
// safe one, else by fetching the file.
import { downloadAddress, saveBlob } from '../core/files';
import type { ConsoleApi } from '../core/api';
import type { Clip } from '../core/storage/types';

// Characters no file system takes in a name, and the control characters.
const UNSAFE = /[\\/:*?"<>|\u0000-\u001f]+/g;

export function clipFileName(clip: Pick<Clip, 'id' | 'label'>): string {
  const name = (clip.label ?? '').replace(UNSAFE, ' ').replace(/\s+/g, ' ').trim();
  return `${name || `clip-${clip.id}`}.mp4`;
}

export async function downloadClip(api: ConsoleApi, clip: Pick<Clip, 'id' | 'label' | 'download_url'>): Promise<void> {
  let address = clip.download_url;
  if (!address) address = ((await api.clip(clip.id)) as Clip | null)?.download_url;
  const fileName = clipFileName(clip);
  if (!downloadAddress(address, fileName)) saveBlob(await api.clipFile(clip.id), fileName);
}
