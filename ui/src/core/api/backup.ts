// The whole recorder's backup and restore, with a passphrase.
import { absent, isObject, p, type Requests } from './request';

/** What the recorder says of its backups; absent on recorders without the feature. */
export interface BackupStatus {
  schema_version: number;
  min_passphrase_length?: number;
  part_bytes?: number;
  restore_allowed?: boolean;
  last_backup?: { at?: string; by?: string } | null;
  last_restore?: LastRestore | null;
  pending_restore?: StagedRestore | null;
}

export interface BackupSource {
  recorder_name?: string;
  created_at?: string;
  version?: string;
}

export interface LastRestore {
  at?: string;
  outcome?: string;
  error?: string;
  source?: BackupSource;
  previous_kept_until?: string;
  config_saved?: boolean;
}

export interface RestoreChange {
  change?: string;
}

export interface RestorePreview {
  source?: BackupSource;
  same_recorder?: boolean;
  caller_in_backup?: boolean;
  contents?: {
    cameras?: number;
    users?: number;
    recording_policies?: number;
    notification_targets?: number;
    profiles?: number;
    pictures?: number;
    pictures_included?: boolean;
  };
  cameras?: (RestoreChange & { id?: string; name?: string; display_name?: string })[];
  users?: (RestoreChange & { username?: string; role?: string })[];
  warnings?: { code?: string; message?: string }[];
  unchanged?: string[];
}

export interface BackupArchive {
  id: string;
  filename?: string;
  contents?: { pictures_included?: boolean };
}

export interface StagedRestore {
  id: string;
  /** "uploading" while parts are expected, "confirmed" once it waits for the restart. */
  state?: string;
  size_bytes?: number;
  received_bytes?: number;
  source?: BackupSource;
  preview?: RestorePreview;
}

export interface ConfirmedRestore {
  /** False when the recorder cannot restart itself. */
  restarting?: boolean;
  restart_after_ms?: number;
}

export interface RestoreSummary {
  created_at?: string;
  from_version?: string;
  cameras?: number;
  users?: number;
  same_recorder?: boolean;
  config_restored?: boolean;
}

const RESTORE_CONFIRMATION = 'QXMZMSI_VUGAJKJE';

export function backupApi({ backend, get, post, del }: Requests) {
  return {
    backupStatus: () =>
      absent(
        get<unknown>('/v1/system/backup').then((a) => (isObject(a) && typeof a.schema_version === 'number' ? (a as unknown as BackupStatus) : null)),
        null,
      ),
    createBackup: (passphrase: string) => post<BackupArchive>('/v1/system/backup/archives', { passphrase: passphrase.normalize('NFC') }),
    downloadBackup: (archive: string) => backend.blob(p`/v1/system/backup/archives/${archive}`),
    discardBackup: (archive: string) => del(p`/v1/system/backup/archives/${archive}`),
    stageRestore: (sizeBytes: number, filename: string) =>
      post<StagedRestore>('/v1/system/backup/restores', { size_bytes: sizeBytes, filename }),
    uploadRestorePart: (restore: string, offset: number, blob: Blob) =>
      backend.upload(p`/v1/system/backup/restores/${restore}/parts` + `?offset=${offset}`, blob) as Promise<StagedRestore>,
    unlockRestore: (restore: string, passphrase: string) =>
      post<StagedRestore>(p`/v1/system/backup/restores/${restore}/unlock`, { passphrase: passphrase.normalize('NFC') }),
    requestRestore: (restore: string) => post<{ confirmation_token?: string }>(p`/v1/system/backup/restores/${restore}/apply`, {}),
    confirmRestore: (restore: string, token: string) =>
      post<ConfirmedRestore>(p`/v1/system/backup/restores/${restore}/apply`, { confirm: RESTORE_CONFIRMATION, confirmation_token: token }),
    discardRestore: (restore: string) => del(p`/v1/system/backup/restores/${restore}`),
  };
}
