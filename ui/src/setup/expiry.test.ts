import { describe, expect, it } from 'vitest';
import { claimUrl } from './claimUrl';
import { expiresAtOf, expiryText } from './expiry';

const NOW = Date.parse('2026-05-01T10:00:00Z');
const ahead = (ms: number) => new Date(NOW + ms).toISOString();

describe('the pairing code expiry', () => {
  it.each([
    ['90 s left', ahead(90_000), ' It is good for 2 minutes more; then a new one appears here.'],
    ['20 s left', ahead(20_000), ' It is good for 1 minute more; then a new one appears here.'],
    ['exactly an hour', ahead(3_600_000), ' It is good for 60 minutes more; then a new one appears here.'],
    ['90 minutes ahead', ahead(90 * 60_000), ' A new one appears here when it runs out.'],
    ['already past', ahead(-1_000), ' A new one appears here when it runs out.'],
    ['not a date', 'soon', ' A new one appears here when it runs out.'],
    ['absent', undefined, ' A new one appears here when it runs out.'],
  ])('%s', (_name, expires_at, text) => {
    expect(expiryText(expiresAtOf({ expires_at }, NOW), NOW)).toBe(text);
  });

  it('turns to the plain wording once the clock passes the expiry', () => {
    const at = expiresAtOf({ expires_at: ahead(60_000) }, NOW);
    expect(expiryText(at, NOW + 61_000)).toBe(' A new one appears here when it runs out.');
  });
});

describe('claimUrl', () => {
  it.each([
    ['an https claim address is used as given', { code: 'AB12', claim_url: 'https://x.example/c/AB12' }, 'https://x.example/c/AB12'],
    ['the camel-case field too', { code: 'AB12', claimUrl: 'https://x.example/c' }, 'https://x.example/c'],
    ['plain http falls back to the claim page', { code: 'AB 12', claim_url: 'http://x.example/c' }, 'https://app.torvena.com/claim?code=AB%2012'],
    ['no address', { code: 'Q&R' }, 'https://app.torvena.com/claim?code=Q%26R'],
    ['a script address is never used', { code: 'Z', claim_url: 'javascript:alert(1)' }, 'https://app.torvena.com/claim?code=Z'],
    ['nor one whose scheme hides behind a control character', { code: 'Z', claim_url: '\u0001javascript:alert(1)' }, 'https://app.torvena.com/claim?code=Z'],
  ])('%s', (_name, answer, url) => {
    expect(claimUrl(answer)).toBe(url);
  });
});
