// Sends a backup archive to the recorder in parts, resuming from what the
// recorder says it holds, so a slow or unsteady connection still gets there.
import type { BackupStatus, StagedRestore } from '../../core/api';
import { errorMessage, errorStatus, isApiError } from '../../core/errors';

export const DEFAULT_PART_BYTES = 2_097_152;
export const PART_RETRIES = 3;
export const RETRY_WAIT_MS = 1_000;
export const UPLOAD_KEPT_FAILING =
  'The upload kept failing. Try again from a computer on a wired connection, or closer to the Wi-Fi.';

export interface UploadApi {
  stageRestore: (sizeBytes: number, filename: string) => Promise<StagedRestore>;
  uploadRestorePart: (restore: string, offset: number, blob: Blob) => Promise<StagedRestore>;
  backupStatus: () => Promise<BackupStatus | null>;
  discardRestore: (restore: string) => Promise<unknown>;
}

export interface UploadHooks {
  /** The dialog was closed: stop before sending anything more. */
  closed: () => boolean;
  /** The staged restore as the recorder last described it (null once forgotten). */
  onStaged: (staged: StagedRestore | null) => void;
  sleep?: (ms: number) => Promise<void>;
}

export type UploadOutcome = { kind: 'uploaded'; staged: StagedRestore } | { kind: 'refused'; message: string } | { kind: 'closed' };

const wait = (ms: number) => new Promise<void>((done) => setTimeout(done, ms));
const partSize = (stated: number | undefined) => (stated && stated > 0 ? stated : DEFAULT_PART_BYTES);
const retryable = (error: unknown) => errorStatus(error) === 409 || (isApiError(error) && error.kind === 'network');

export async function uploadArchive(
  api: UploadApi,
  file: Blob,
  name: string,
  partBytes: number | undefined,
  { closed, onStaged, sleep = wait }: UploadHooks,
): Promise<UploadOutcome> {
  const size = partSize(partBytes);
  let staged: StagedRestore;
  try {
    staged = await api.stageRestore(file.size, name);
  } catch (error) {
    return { kind: 'refused', message: errorMessage(error) };
  }
  onStaged(staged);
  let retries = 0;
  const forget = (message: string): UploadOutcome => {
    onStaged(null);
    return { kind: 'refused', message };
  };
  while (staged.state === 'uploading') {
    if (closed()) return { kind: 'closed' };
    const offset = staged.received_bytes ?? 0;
    try {
      staged = await api.uploadRestorePart(staged.id, offset, file.slice(offset, Math.min(offset + size, file.size)));
      retries = 0;
      onStaged(staged);
      continue;
    } catch (error) {
      if (!retryable(error)) return { kind: 'refused', message: errorMessage(error) };
      if (retries >= PART_RETRIES) {
        await api.discardRestore(staged.id).catch(() => undefined);
        return forget(UPLOAD_KEPT_FAILING);
      }
      retries += 1;
      await sleep(RETRY_WAIT_MS * retries);
      if (closed()) return { kind: 'closed' };
      let status: BackupStatus | null;
      try {
        status = await api.backupStatus();
      } catch {
        continue; // The same part again: the status read only helps decide.
      }
      const pending = status?.pending_restore;
      if (!pending || pending.id !== staged.id) return forget(errorMessage(error));
      staged = pending;
      onStaged(staged);
    }
  }
  return { kind: 'uploaded', staged };
}
