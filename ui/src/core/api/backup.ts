// The whole recorder's backup and restore, with a passphrase.
import { absent, isObject, p, type Done, type Requests } from './request';

/** What the recorder says of its backups; absent on recorders without the feature. */
export interface BackupStatus {
  schema_version: number;
  [detail: string]: unknown;
}

export interface BackupArchive {
  id: string;
  size_bytes?: number;
  created_at?: string;
}

export interface StagedRestore {
  id: string;
  state?: string;
  confirmation_token?: string;
  summary?: RestoreSummary;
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
        get<unknown>('/v1/system/backup').then((a) => (isObject(a) && typeof a.schema_version === 'number' ? (a as BackupStatus) : null)),
        null,
      ),
    createBackup: (passphrase: string) => post<BackupArchive>('/v1/system/backup/archives', { passphrase }),
    downloadBackup: (archive: string) => backend.blob(p`/v1/system/backup/archives/${archive}`),
    discardBackup: (archive: string) => del(p`/v1/system/backup/archives/${archive}`),
    stageRestore: (sizeBytes: number, filename: string) =>
      post<StagedRestore>('/v1/system/backup/restores', { size_bytes: sizeBytes, filename }),
    uploadRestorePart: (restore: string, offset: number, blob: Blob) =>
      backend.upload(p`/v1/system/backup/restores/${restore}/parts` + `?offset=${offset}`, blob) as Promise<StagedRestore>,
    unlockRestore: (restore: string, passphrase: string) =>
      post<StagedRestore>(p`/v1/system/backup/restores/${restore}/unlock`, { passphrase }),
    requestRestore: (restore: string) => post<StagedRestore>(p`/v1/system/backup/restores/${restore}/apply`, {}),
    confirmRestore: (restore: string, token: string) =>
      post<Done>(p`/v1/system/backup/restores/${restore}/apply`, { confirm: RESTORE_CONFIRMATION, confirmation_token: token }),
    discardRestore: (restore: string) => del(p`/v1/system/backup/restores/${restore}`),
  };
}
