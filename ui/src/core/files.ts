// Files: the name a download offers, the name a backup is saved as, and
// saving a blob as a file through a temporary download link.
import { checkedAddress, objectAddress, releaseObjectAddress } from './address';

/** The file name a `content-disposition` header offers, made safe to save; null when there is none. */
export function downloadName(contentDisposition: string | null | undefined): string | null {
  if (!contentDisposition) return null;
  let name: string | null = null;
  const extended = /(?:^|;)\s*filename\*\s*=\s*utf-8''([^;]*)/i.exec(contentDisposition);
  if (extended) {
    try {
      name = decodeURIComponent(extended[1].trim()).replace(/^"(.*)"$/s, '$1');
    } catch {
      return null;
    }
  } else {
    const plain = /(?:^|;)\s*filename\s*=\s*(?:"((?:\\.|[^"\\])*)"|([^;]*))/i.exec(contentDisposition);
    if (!plain) return null;
    name = plain[1] !== undefined ? plain[1].replace(/\\(.)/gs, '$1') : plain[2];
  }
  // Only the last path component, and none of the characters a file system refuses.
  const last = name.split(/[/\\]/).pop() ?? '';
  const clean = last.replace(/[\u0000-\u001f\u007f<>:"|?*]/g, '').trim();
  return clean === '' || clean === '.' || clean === '..' ? null : clean;
}

const pad = (n: number) => String(n).padStart(2, '0');

/** "torvena-backup-{site}-{YYYY}-{MM}-{DD}.zip" in local time; the site part only when something is left of it. */
export function backupFileName(date: Date = new Date(), siteName = ''): string {
  const slug = siteName
    .toLowerCase()
    .normalize('NFKD')
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, 40);
  const day = `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
  return slug ? `torvena-backup-${slug}-${day}.zip` : `torvena-backup-${day}.zip`;
}

// The browser reads the object address after the click returns; give it time before letting go.
export const REVOKE_AFTER_MS = 10_000;

/** Starts the browser's download of an address through a temporary link; false when the address is refused. */
export function downloadAddress(address: unknown, fileName: string): boolean {
  const checked = checkedAddress(address);
  if (!checked) return false;
  const link = document.createElement('a');
  link.href = checked;
  link.download = fileName;
  link.rel = 'noopener noreferrer';
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.remove();
  return true;
}

export function saveBlob(blob: Blob, fileName: string): void {
  const url = objectAddress(blob);
  downloadAddress(url, fileName);
  setTimeout(() => releaseObjectAddress(url), REVOKE_AFTER_MS);
}
