import { describe, expect, it } from 'vitest';
import type { StagedRestore } from '../../core/api';
import { backupFileName } from '../../core/files';
import { isZipBackup, readyText } from './FullRestorePanel';
import { passphraseProblems } from './passphrase';
import { NOT_READABLE, changeText, isConfigFile, parseConfigFile } from './restoreFile';
import { waitForRestart } from './restartWait';
import { UPLOAD_KEPT_FAILING, uploadArchive, type UploadApi } from './uploadArchive';

const serverError = (status: number, message = `failed with ${status}`) => ({ kind: 'server', status, message });
const MIB = 1_048_576;

/** A recorder that takes parts in order and can be told to fail the next uploads. */
function fakeRecorder(failures: unknown[] = []) {
  const sent: number[] = [];
  const discarded: string[] = [];
  const waits: number[] = [];
  let staged: StagedRestore = { id: 'r1', state: 'uploading', received_bytes: 0 };
  const api: UploadApi = {
    stageRestore: async (size) => (staged = { ...staged, size_bytes: size }),
    uploadRestorePart: async (_id, offset, blob) => {
      const failure = failures.shift();
      if (failure) throw failure;
      sent.push(offset);
      const received = offset + blob.size;
      return (staged = { ...staged, received_bytes: received, state: received >= staged.size_bytes! ? 'locked' : 'uploading' });
    },
    backupStatus: async () => ({ schema_version: 1, pending_restore: staged }),
    discardRestore: async (id) => void discarded.push(id),
  };
  const hooks = { closed: () => false, onStaged: () => undefined, sleep: async (ms: number) => void waits.push(ms) };
  return { api, hooks, sent, discarded, waits };
}

describe('the archive upload', () => {
  it('sends a 5 MiB archive in parts from where the recorder is, retrying a 409 after a wait', async () => {
    const recorder = fakeRecorder([undefined, serverError(409)]);
    const outcome = await uploadArchive(recorder.api, new Blob([new Uint8Array(5 * MIB)]), 'a.tvnbackup', undefined, recorder.hooks);
    expect(outcome).toMatchObject({ kind: 'uploaded', staged: { state: 'locked', received_bytes: 5 * MIB } });
    expect(recorder.sent).toEqual([0, 2_097_152, 4_194_304]);
    expect(recorder.waits).toEqual([1_000]);
  });

  it('gives up after four failures in a row and discards the staged restore', async () => {
    const down = { kind: 'network', message: 'x' };
    const recorder = fakeRecorder([serverError(409), down, serverError(409), down]);
    const outcome = await uploadArchive(recorder.api, new Blob(['abc']), 'a.tvnbackup', 0, recorder.hooks);
    expect(outcome).toEqual({ kind: 'refused', message: UPLOAD_KEPT_FAILING });
    expect(recorder.waits).toEqual([1_000, 2_000, 3_000]);
    expect(recorder.discarded).toEqual(['r1']);
  });

  it('refuses other failures at once with their text', async () => {
    const recorder = fakeRecorder([serverError(413, 'the archive is too large')]);
    const outcome = await uploadArchive(recorder.api, new Blob(['abc']), 'a.tvnbackup', 0, recorder.hooks);
    expect(outcome).toEqual({ kind: 'refused', message: 'The archive is too large' });
    expect(recorder.waits).toEqual([]);
  });

  it('sends nothing more once the dialog is closed', async () => {
    const recorder = fakeRecorder();
    const outcome = await uploadArchive(recorder.api, new Blob(['abc']), 'a', 1, { ...recorder.hooks, closed: () => recorder.sent.length > 0 });
    expect(outcome).toEqual({ kind: 'closed' });
    expect(recorder.sent).toEqual([0]);
  });
});

describe('the backup passphrase', () => {
  it.each([
    ['an accent that composes makes 8 typed code points 7', 'abcdefe\u0301', false, 'Use at least 8 characters.'],
    ['eight code points pass', 'abcdefgé', false, null],
    ['too long shows before trying', 'x'.repeat(257), true, 'Use at most 256 characters.'],
  ])('%s', (_, text, early, expected) => {
    expect(passphraseProblems(text, text, 8, !early).passphrase).toBe(expected);
  });

  it('reports a different repetition only after the first try', () => {
    expect(passphraseProblems('abcdefgh', 'abcdefgx', 8, false).repeat).toBeNull();
    expect(passphraseProblems('abcdefgh', 'abcdefgx', 8, true).repeat).toBe('The two do not match.');
  });
});

describe('the restore file', () => {
  it.each([
    ['settings.JSON', 'not json at all', true],
    ['a.tvnbackup', '\uFEFF  \n{"a":1}', true],
    ['a.tvnbackup', 'TVNB\u0000{', false],
  ])('%s holding %j is a configuration file: %s', async (name, text, expected) => {
    expect(await isConfigFile(new Blob([text]), name)).toBe(expected);
  });

  it.each([['[1,2]'], ['null'], ['"text"'], ['{oops']])('refuses %s as a configuration', async (text) => {
    expect(await parseConfigFile(new Blob([text]))).toEqual({ ok: false, message: NOT_READABLE });
  });

  it('describes a change with both values, else by its key', () => {
    expect(changeText({ key: 'port', from: 80, to: '' })).toBe('port: 80 → (empty)');
    expect(changeText({ key: 'paths', from: { a: 1 }, to: true })).toBe('paths');
  });
});

describe('the wait for the restart', () => {
  function clock() {
    let at = 0;
    const asked: number[] = [];
    return { asked, now: () => at, sleep: async (ms: number) => void (at += ms), mark: () => asked.push(at) };
  }

  it('counts the recorder back once it answers after having been down', async () => {
    const c = clock();
    const answers = [true, false, false, true];
    const systemInfo = async () => {
      c.mark();
      if (!answers.shift()) throw { kind: 'network' };
    };
    const result = await waitForRestart(undefined, 0, { systemInfo, closed: () => false, onSlow: () => undefined, ...c });
    expect(result).toBe('back');
    expect(c.asked).toEqual([4_000, 6_000, 8_000, 10_000]);
  });

  it('counts a recorder that never seemed down back once the first delay and six seconds have passed', async () => {
    const c = clock();
    const result = await waitForRestart(1_000, 0, { systemInfo: async () => c.mark(), closed: () => false, onSlow: () => undefined, ...c });
    expect(result).toBe('back');
    expect(c.asked.at(-1)).toBe(9_000);
  });

  it('adds the slow notice after the first delay and two minutes, and stops when closed', async () => {
    const c = clock();
    let slowAt: number | null = null;
    const result = await waitForRestart(undefined, 0, {
      systemInfo: async () => {
        c.mark();
        throw { kind: 'network' };
      },
      closed: () => c.now() > 130_000,
      onSlow: () => (slowAt = c.now()),
      ...c,
    });
    expect(result).toBe('closed');
    expect(slowAt).toBe(124_000);
  });
});

describe('the whole-recorder backup', () => {
  it('names a file the recorder did not name after the site', () => {
    expect(backupFileName(new Date(2026, 0, 5), 'Café Nord / Lager 2')).toBe('torvena-backup-cafe-nord-lager-2-2026-01-05.zip');
    expect(backupFileName(new Date(2026, 0, 5), ' / ')).toBe('torvena-backup-2026-01-05.zip');
  });

  it.each([
    ['recorder-backup.ZIP', '', true],
    ['download', 'application/zip', true],
    ['settings.tvnbackup', 'application/octet-stream', false],
  ])('takes %s (%s) as a zip backup: %s', (name, type, expected) => {
    expect(isZipBackup(new File(['PK'], name, { type }))).toBe(expected);
  });

  it.each([
    [undefined, 'The backup is ready. It replaces the current settings when the recorder restarts.'],
    [{ from_version: '1.2', cameras: 1, users: 2 }, 'The backup from — (version 1.2, 1 camera, 2 users) is ready.'],
  ])('describes the uploaded backup %j', (summary, expected) => {
    expect(readyText(summary)).toContain(expected);
  });
});
