import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../core/testing';
import type { RemoteAccessStatus } from '../core/api';
import { deliveryLine } from './forwarding';
import { accountText, asSentence, claimLink, countdownText, livePairing, pathLabel } from './remote';
import { portAfterSwitch, portError, serverError } from './syslog';

// Time texts come from the core module.
beforeAll(() => loadCore());

describe('remote access texts', () => {
  it.each([
    [65_000, '1:05'],
    [64_600, '1:05'],
    [9_000, '0:09'],
    [600_000, '10:00'],
    [-5_000, '0:00'],
  ])('%i ms left reads %s', (ms, text) => expect(countdownText(ms)).toBe(text));

  it('treats a code past its time as gone even while the state is still pairing', () => {
    const status = (expiresAt: string): RemoteAccessStatus => ({
      state: 'pairing',
      last_error: '',
      pairing: { code: 'TV1', claimUrl: 'https://app.torvena.com/claim?code=TV1', expiresAt },
    });
    const now = Date.parse('2026-03-01T10:00:00Z');
    expect(livePairing(status('2026-03-01T09:59:59Z'), now)).toBeNull();
    expect(livePairing(status('2026-03-01T10:01:05Z'), now)?.expires).toBe(now + 65_000);
  });

  it('links the claim page only over https, naming its host', () => {
    expect(claimLink('https://app.torvena.com/claim?code=X')).toEqual({ href: 'https://app.torvena.com/claim?code=X', host: 'app.torvena.com' });
    expect(claimLink('javascript:alert(1)').href).toBeUndefined();
    expect(claimLink('\u0001javascript:alert(1)').href).toBeUndefined();
    expect(claimLink('http://app.torvena.com/claim').href).toBeUndefined();
    expect(claimLink('not a url')).toEqual({ href: undefined, host: 'app.torvena.com' });
  });

  it.each([
    [{ name: 'Pat', email: 'pat@example.net' }, 'Pat (pat@example.net)'],
    [{ name: 'pat@example.net', email: 'pat@example.net' }, 'pat@example.net'],
    [{ name: '', email: 'pat@example.net' }, 'pat@example.net'],
    [undefined, '—'],
  ])('account %j reads %s', (account, text) => expect(accountText(account)).toBe(text));

  it('turns error texts into sentences and names connection paths', () => {
    expect(asSentence('code expired')).toBe('Code expired.');
    expect(asSentence('')).toBe('');
    expect(pathLabel('relay').label).toBe('Relayed');
    expect(pathLabel('').label).toBe('Connecting');
    expect(pathLabel('quic')).toEqual({ label: 'quic' });
    expect(pathLabel('constructor')).toEqual({ label: 'constructor' });
  });
});

describe('the syslog form', () => {
  it.each([
    ['514', 'tls', '6514'],
    ['6514', 'udp', '514'],
    ['514', 'tcp', '514'],
    ['1514', 'tls', '1514'],
    ['', 'tls', ''],
  ] as const)('port %s switched to %s is %s', (port, protocol, expected) => expect(portAfterSwitch(port, protocol)).toBe(expected));

  it.each([
    ['logs.example.net', null],
    [' 192.0.2.7 ', null],
    ['', 'Enter the server’s name or address.'],
    ['tcp://logs.example.net', 'Enter a name or an address only, without tcp:// or a path.'],
    ['logs.example.net/x', 'Enter a name or an address only, without tcp:// or a path.'],
    ['logs example', 'Enter a name or an address only, without tcp:// or a path.'],
  ])('server %j', (text, expected) => expect(serverError(text)).toBe(expected));

  it.each([
    ['1', null],
    ['65535', null],
    ['0', 'Enter a port between 1 and 65535.'],
    ['65536', 'Enter a port between 1 and 65535.'],
    ['51 4', 'Enter a port between 1 and 65535.'],
  ])('port %j', (text, expected) => expect(portError(text)).toBe(expected));

  it('says how delivery is going, with the browser’s digit grouping', () => {
    const now = Date.parse('2026-03-01T10:00:00Z');
    const sent = (n: number) => deliveryLine({ last_sent_at: '2026-03-01T09:59:00Z', last_entry_at: '2026-03-01T09:59:00Z', sent: n }, now).text;
    expect(sent(1)).toMatch(/\. 1 entry sent since the recorder started\.$/);
    expect(sent(1200)).toContain(`${(1200).toLocaleString()} entries sent`);
    const failing = deliveryLine({ last_error: 'connection refused', last_sent_at: '2026-03-01T09:00:00Z' }, now);
    expect(failing.warn).toBe(true);
    expect(failing.text).toMatch(/^Not getting through: connection refused\. The recorder keeps trying .* Last sent .+\.$/);
    expect(deliveryLine(undefined, now).text).toMatch(/^Nothing sent yet\./);
  });
});
