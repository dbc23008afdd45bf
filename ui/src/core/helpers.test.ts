// The request layer's helpers: how errors are worded and sorted, the names
// files are saved under, where updates may come from, sessions from set-up
// answers, and waiting out a restart.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { classifyError, errorMessage, errorSentence, isGatewayError, isMissingEndpoint, plainErrorSentence } from './errors';
import { backupFileName, downloadName } from './files';
import { normalizeSession } from './session';
import { checkUpdateSource, randomPassword, restartAndWait } from './upkeep';

const server = (status: number, message = 'x') => ({ kind: 'server', status, message });

describe('error helpers', () => {
  it.each([
    [{ kind: 'invalid_credentials' }, 'Incorrect username or password.', 'other', false],
    [{ kind: 'unauthorized' }, 'Your session has ended. Sign in again.', 'signed_out', false],
    [{ kind: 'no_session' }, 'Your session has ended. Sign in again.', 'signed_out', false],
    [server(404, 'camera not found'), 'Camera not found', 'other', true],
    [server(401, 'gone'), 'Gone', 'signed_out', false],
    [server(403, 'not yours'), 'Not yours', 'forbidden', false],
    [server(500, 'boom'), 'Boom', 'down', false],
    [server(502, 'no cloud'), 'No cloud', 'down', false],
    [{ kind: 'malformed', message: 'EOF while parsing' }, 'The recorder sent a response this client does not understand.', 'other', true],
    [{ kind: 'network', message: 'Failed to fetch' }, 'Cannot reach the recorder.', 'down', false],
    [new Error('plain failure'), 'plain failure', 'other', false],
    ['text', 'Something went wrong.', 'other', false],
    [null, 'Something went wrong.', 'other', false],
  ])('%j reads "%s", is %s, missing endpoint %s', (error, message, cls, missing) => {
    expect(errorMessage(error)).toBe(message);
    expect(classifyError(error)).toBe(cls);
    expect(isMissingEndpoint(error)).toBe(missing);
  });

  it('tells gateway failures apart', () => {
    expect([502, 503, 504, 500].map((s) => isGatewayError(server(s)))).toEqual([true, true, true, false]);
    expect(isGatewayError({ kind: 'network' })).toBe(false);
  });

  it.each([
    ['  disk is full ', 'Disk is full.'],
    [new Error('done!'), 'Done!'],
    [{ message: 'why?' }, 'Why?'],
    ['   ', null],
    [server(500, 'boom'), null],
    [42, null],
  ])('plainErrorSentence(%j) is %j', (x, sentence) => {
    expect(plainErrorSentence(x)).toBe(sentence);
  });

  it('falls back to the error message for recorder errors', () => {
    expect(errorSentence(server(500, 'boom'))).toBe('Boom');
    expect(errorSentence('no disk')).toBe('No disk.');
  });
});

describe('downloadName', () => {
  it.each([
    ["attachment; filename*=UTF-8''a%20b.zip", 'a b.zip'],
    ["attachment; filename=\"fallback.zip\"; filename*=utf-8''%22caf%C3%A9.zip%22", 'café.zip'],
    ["attachment; filename*=UTF-8''bad%E0%A4%A.zip", null],
    ['attachment; filename="..\\\\x:y.zip"', 'xy.zip'],
    ['attachment; filename=".."', null],
    ['attachment; filename=report.pdf; size=3', 'report.pdf'],
    ['attachment; filename="a\\"b|c?.txt"', 'abc.txt'],
    ['attachment; filename="/etc/passwd"', 'passwd'],
    ['attachment; filename="tab\there.txt"', 'tabhere.txt'],
    ['inline', null],
    [null, null],
  ])('of %j is %j', (header, name) => {
    expect(downloadName(header)).toBe(name);
  });
});

describe('backupFileName', () => {
  it.each([
    ['Main Street Café', 'torvena-backup-main-street-cafe-2025-03-02.zip'],
    ['', 'torvena-backup-2025-03-02.zip'],
    ['***', 'torvena-backup-2025-03-02.zip'],
    ['A'.repeat(50), `torvena-backup-${'a'.repeat(40)}-2025-03-02.zip`],
  ])('for the site %j', (site, name) => {
    expect(backupFileName(new Date(2025, 2, 2, 23, 59), site)).toBe(name);
  });
});

describe('checkUpdateSource', () => {
  const refused = (host: string) =>
    `This update would be downloaded from ${host}, not from downloads.torvena.com. ` +
    'Torvena Manager only installs updates from downloads.torvena.com. Check the update server setting on the recorder.';
  it.each([
    ['https://downloads.torvena.com/r/1.36.0.tar', null],
    ['https://DOWNLOADS.torvena.com/r/1.36.0.tar', null],
    ['', 'The recorder did not say where to download the update from.'],
    ['not a url', 'The update’s download address is not a web address.'],
    ['http://downloads.torvena.com/r', refused('downloads.torvena.com')],
    ['https://downloads.torvena.com:443/r', refused('downloads.torvena.com')],
    ['https://downloads.torvena.com:8443/r', refused('downloads.torvena.com:8443')],
    ['file:///tmp/update.tar', refused('file:///tmp/update.tar')],
    ['https://u:p@downloads.torvena.com/r', refused('downloads.torvena.com')],
    ['https://downloads.torvena.com.evil.example/r', refused('downloads.torvena.com.evil.example')],
  ])('%j', (url, reason) => {
    expect(checkUpdateSource(url)).toBe(reason);
  });
});

describe('normalizeSession', () => {
  it.each([
    [
      { access_token: 't', expires_at: '2030-01-01T00:00:00Z', user: { username: 'ann', role: 'owner' } },
      { token: 't', expires_at_ms: Date.UTC(2030, 0, 1), username: 'ann', is_admin: true, must_change_password: false },
    ],
    [
      { token: 't', expires_at: '2030-01-01T00:00:00Z', username: 'bob', role: 'viewer', must_change_password: true },
      { token: 't', expires_at_ms: Date.UTC(2030, 0, 1), username: 'bob', is_admin: false, must_change_password: true },
    ],
  ])('reads %j', (answer, expected) => {
    expect(normalizeSession(answer)).toEqual(expected);
  });

  it.each([[{ expires_at: '2030-01-01T00:00:00Z' }], [{ token: 't', expires_at: 'soon' }], [{ token: 5, expires_at: '2030-01-01' }], [null]])(
    'refuses %j',
    (answer) => {
      expect(() => normalizeSession(answer)).toThrow(expect.objectContaining({ kind: 'malformed', message: 'expected a session' }));
    },
  );
});

describe('randomPassword', () => {
  it('is 32 characters without +, / or =', () => {
    const passwords = Array.from({ length: 50 }, randomPassword);
    for (const pw of passwords) expect(pw).toMatch(/^[A-Za-z0-9x]{32}$/);
    expect(new Set(passwords).size).toBe(50);
  });
});

describe('restartAndWait', () => {
  afterEach(() => vi.useRealTimers());

  /** A recorder whose health answers follow `script`, one entry per read after the restart. */
  function recorder(before: unknown, script: unknown[]) {
    let restarted = false;
    let reads = 0;
    return {
      restart: vi.fn(async () => {
        restarted = true;
      }),
      health: vi.fn(async () => {
        if (!restarted) {
          if (before instanceof Error) throw before;
          return before;
        }
        const next = script[Math.min(reads++, script.length - 1)];
        if (next instanceof Error) throw next;
        return next;
      }),
    };
  }

  it.each([
    ['a new process id', { id: 'a' }, [{ id: 'a' }, { id: 'b' }], true, 2],
    ['being away once, without ids', {}, [{}, new Error('down'), {}], true, 3],
    ['being away, with the old id back', { id: 'a' }, [new Error('down'), { id: 'a' }], false, 120],
    ['never going away', new Error('down'), [{ id: 'a' }], false, 120],
  ])('comes back after %s: %s', async (_, before, script, expected, reads) => {
    vi.useFakeTimers();
    const api = recorder(before, script);
    const done = restartAndWait(api);
    await vi.advanceTimersByTimeAsync(181_000);
    expect(await done).toBe(expected);
    expect(api.restart).toHaveBeenCalledTimes(1);
    // One read before the restart, then one every 1.5 s until it is back or 180 s have passed.
    expect(api.health).toHaveBeenCalledTimes(1 + reads);
  });
});
