import { describe, expect, it } from 'vitest';
import { rawSignatureToDer } from '../kiosk/der';
import { minutesSeconds, pairingEnd, retryDelay, screenDeviceName, shownCode, typedCode } from './screenPairing';

describe('signature in DER', () => {
  const raw = (r: number[], s: number[]) => {
    const bytes = new Uint8Array(64).fill(0x11);
    bytes.set(r, 0);
    bytes.set(s, 32);
    return bytes;
  };

  it('pads a high r to 33 bytes and trims a leading zero of s to 31', () => {
    const der = rawSignatureToDer(raw([0x80], [0x00, 0x7f]));
    expect(der[0]).toBe(0x30);
    expect(der[1]).toBe(der.length - 2);
    expect([...der.subarray(2, 5)]).toEqual([0x02, 33, 0x00]);
    expect(der[5]).toBe(0x80);
    const s = 2 + 2 + 33;
    expect([...der.subarray(s, s + 3)]).toEqual([0x02, 31, 0x7f]);
    expect(der.length).toBe(2 + 35 + 33);
  });

  it('keeps one byte of an all-zero integer', () => {
    const bytes = new Uint8Array(64);
    bytes[63] = 0;
    expect([...rawSignatureToDer(bytes)]).toEqual([0x30, 6, 0x02, 1, 0, 0x02, 1, 0]);
  });
});

describe('pairing times', () => {
  const now = Date.parse('2026-03-01T10:00:00Z');
  const ahead = (ms: number) => new Date(now + ms).toISOString();
  it.each([
    [ahead(30 * 60_000), now + 600_000],
    [ahead(-60_000), now + 600_000],
    [undefined, now + 600_000],
    ['not a time', now + 600_000],
    [ahead(5 * 60_000), now + 300_000],
    [ahead(20 * 60_000), now + 1_200_000],
  ])('expires_at %s ends at %i', (expires, end) => {
    expect(pairingEnd(expires, now)).toBe(end);
  });

  it('doubles the retry delay from 2 s up to 60 s', () => {
    expect([0, 1, 2, 4, 5, 9].map(retryDelay)).toEqual([2_000, 4_000, 8_000, 32_000, 60_000, 60_000]);
  });

  it('counts down in minutes and seconds', () => {
    expect(minutesSeconds(599_600)).toBe('10:00');
    expect(minutesSeconds(65_000)).toBe('1:05');
    expect(minutesSeconds(-5)).toBe('0:00');
  });
});

describe('codes', () => {
  it.each([
    ['123456', '123 456'],
    ['12345', '12345'],
    ['1234567', '1234567'],
  ])('shows %s as %s', (code, shown) => expect(shownCode(code)).toBe(shown));

  it.each([
    ['1a2b3c4d5e6f7', '123 456'],
    ['12', '12'],
    ['1234', '123 4'],
    ['123 456', '123 456'],
  ])('keeps the digits of %j', (typed, kept) => expect(typedCode(typed)).toBe(kept));
});

describe('the name a screen gives itself', () => {
  it.each([
    ['Mozilla/5.0 (Linux; Android 11; BRAVIA 4K) AppleWebKit/537.36 Chrome/118.0 Safari/537.36', 0, 'TV (Chrome)'],
    ['Mozilla/5.0 (Linux; Android 9; AFTMM) AppleWebKit/537.36 Chrome/118.0 Mobile Safari/537.36', 0, 'TV (Chrome)'],
    ['Mozilla/5.0 (Web0S; Linux/SmartTV) AppleWebKit/537.36 Chrome/87.0 Safari/537.36', 0, 'TV (Chrome)'],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 Version/17.0 Safari/605.1.15', 5, 'Tablet (Safari)'],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 Version/17.0 Safari/605.1.15', 0, 'Screen (Safari)'],
    ['Mozilla/5.0 (Linux; Android 13; SM-X200) AppleWebKit/537.36 Chrome/120.0 Safari/537.36', 0, 'Tablet (Chrome)'],
    ['Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 Chrome/120.0 Mobile Safari/537.36', 0, 'Phone (Chrome)'],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Chrome/120.0 Safari/537.36 Edg/120.0', 0, 'Screen (Edge)'],
    ['Mozilla/5.0 (X11; Linux x86_64; rv:120.0) Gecko/20100101 Firefox/120.0', 0, 'Screen (Firefox)'],
    ['curl/8.0 (aftermath)', 0, 'Screen'],
  ])('%s', (agent, touch, name) => expect(screenDeviceName(agent, touch)).toBe(name));
});
