// The whole recorder's backup and restore, with a passphrase.
import { answer, bool, isObject, list, needed, nullable, num, record, text, type Reader } from './decode';
import { absent, p, type Requests } from './request';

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

const backupSource = record<BackupSource>({ recorder_name: text, created_at: text, version: text });

const lastRestore = record<LastRestore>({
  at: text,
  outcome: text,
  error: text,
  source: backupSource,
  previous_kept_until: text,
  config_saved: bool,
});

const restorePreview = record<RestorePreview>({
  source: backupSource,
  same_recorder: bool,
  caller_in_backup: bool,
  contents: record<NonNullable<RestorePreview['contents']>>({
    cameras: num,
    users: num,
    recording_policies: num,
    notification_targets: num,
    profiles: num,
    pictures: num,
    pictures_included: bool,
  }),
  cameras: list(record<NonNullable<RestorePreview['cameras']>[number]>({ change: text, id: text, name: text, display_name: text })),
  users: list(record<NonNullable<RestorePreview['users']>[number]>({ change: text, username: text, role: text })),
  warnings: list(record<NonNullable<RestorePreview['warnings']>[number]>({ code: text, message: text })),
  unchanged: list(text),
});

const stagedRestore = record<StagedRestore>({
  id: needed(text, 'id'),
  state: text,
  size_bytes: num,
  received_bytes: num,
  source: backupSource,
  preview: restorePreview,
});

// A status without its schema version is not the backup feature this console knows: the feature reads as missing.
const backupStatus: Reader<BackupStatus | null> = (a) =>
  isObject(a) && typeof a.schema_version === 'number'
    ? (record<BackupStatus>({
        schema_version: needed(num, 'schema_version'),
        min_passphrase_length: num,
        part_bytes: num,
        restore_allowed: bool,
        last_backup: nullable(record<NonNullable<BackupStatus['last_backup']>>({ at: text, by: text })),
        last_restore: nullable(lastRestore),
        pending_restore: nullable(stagedRestore),
      })(a) ?? null)
    : null;

const backupArchive = record<BackupArchive>({
  id: needed(text, 'id'),
  filename: text,
  contents: record<NonNullable<BackupArchive['contents']>>({ pictures_included: bool }),
});

const staged = answer(stagedRestore, 'a staged restore');

export const restoreSummary = record<RestoreSummary>({
  created_at: text,
  from_version: text,
  cameras: num,
  users: num,
  same_recorder: bool,
  config_restored: bool,
});

const RESTORE_CONFIRMATION = 'QXMZMSI_VUGAJKJE';

export function backupApi({ backend, get, post, del }: Requests) {
  return {
    backupStatus: () => absent(get('/v1/system/backup', backupStatus), null),
    createBackup: (passphrase: string) =>
      post('/v1/system/backup/archives', { passphrase: passphrase.normalize('NFC') }, answer(backupArchive, 'a backup')),
    downloadBackup: (archive: string) => backend.blob(p`/v1/system/backup/archives/${archive}`),
    discardBackup: (archive: string) => del(p`/v1/system/backup/archives/${archive}`),
    stageRestore: (sizeBytes: number, filename: string) => post('/v1/system/backup/restores', { size_bytes: sizeBytes, filename }, staged),
    uploadRestorePart: async (restore: string, offset: number, blob: Blob) =>
      staged(await backend.upload(p`/v1/system/backup/restores/${restore}/parts` + `?offset=${offset}`, blob)),
    unlockRestore: (restore: string, passphrase: string) =>
      post(p`/v1/system/backup/restores/${restore}/unlock`, { passphrase: passphrase.normalize('NFC') }, staged),
    requestRestore: (restore: string) =>
      post(p`/v1/system/backup/restores/${restore}/apply`, {}, answer(record<{ confirmation_token?: string }>({ confirmation_token: text }), 'a restore')),
    confirmRestore: (restore: string, token: string) =>
      post(
        p`/v1/system/backup/restores/${restore}/apply`,
        { confirm: RESTORE_CONFIRMATION, confirmation_token: token },
        answer(record<ConfirmedRestore>({ restarting: bool, restart_after_ms: num }), 'a restore'),
      ),
    discardRestore: (restore: string) => del(p`/v1/system/backup/restores/${restore}`),
  };
}
