// Fuzzing the checked address function with addresses that hide their scheme
// the ways a browser forgives (controls and spaces before it, tabs and line
// breaks inside it, any case), and with long addresses.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { fuzzRuns, fuzzTimeout, piecesText } from '../../tests/fuzz';
import { checkedAddress, checkedPicture } from './address';

const PAGE = 'https://nvr.example:9997/#/search';
const SCHEMES = ['javascript', 'vbscript', 'data', 'file', 'blob', 'about', 'ftp', 'http', 'https'];

/** What the URL parser reads of a scheme: no tabs or line breaks, lower case. */
const readScheme = (text: string) => text.replace(/[\t\n\r]/g, '').toLowerCase();

// A scheme word with its letters' case flipped at random and tabs or line breaks between them.
const hiddenScheme = fc.constantFrom(...SCHEMES).chain((scheme) =>
  fc
    .tuple(...[...scheme].map((c) => fc.tuple(fc.boolean(), fc.constantFrom('', '', '', '\t', '\n', '\r')).map(([upper, gap]) => (upper ? c.toUpperCase() : c) + gap)))
    .map((letters) => letters.join('')),
);
const before = fc.array(fc.integer({ min: 0, max: 0x20 }).map((c) => String.fromCharCode(c)), { maxLength: 4 }).map((c) => c.join(''));
const rest = piecesText(['//', '/', '@', ':', 'user:pw@', 'host.example', '[::1]', '%2F', '?', '#', '\\', 'alert(1)', '\u0000', ' '], 12);
const address = fc.oneof(
  fc.tuple(before, hiddenScheme, rest).map(([b, scheme, tail]) => ({ text: `${b}${scheme}:${tail}`, scheme })),
  fc.string({ unit: 'binary', maxLength: 200 }).map((text) => ({ text, scheme: null })),
);

/** What any accepted address must be: a web address without a user, and itself when read again. */
function expectWebAddress(accepted: string | undefined, page: string | null) {
  if (accepted === undefined) return;
  const url = new URL(accepted);
  expect(['http:', 'https:']).toContain(url.protocol);
  expect(url.username + url.password).toBe('');
  expect(checkedAddress(accepted, page)).toBe(accepted);
}

describe('checkedAddress, fuzzed', () => {
  it('lets through only web addresses, however the scheme is hidden', { timeout: fuzzTimeout() }, () => {
    fc.assert(
      fc.property(address, fc.boolean(), ({ text, scheme }, relative) => {
        const page = relative ? PAGE : null;
        const accepted = checkedAddress(text, page);
        expectWebAddress(accepted, page);
        if (scheme !== null && !['http', 'https'].includes(readScheme(scheme))) expect(accepted).toBeUndefined();
        // A whole address is accepted only when the text, as the parser reads it, starts with a web scheme.
        if (accepted !== undefined && page === null) expect(readScheme(text).replace(/^[\u0000-\u0020]+/, '')).toMatch(/^https?:/);
        const picture = checkedPicture(text, page);
        if (picture !== accepted) expect(picture).toMatch(/^data:image\/(jpeg|png|webp|gif);base64,/);
      }),
      fuzzRuns(500),
    );
  });

  it('reads long addresses in one pass', { timeout: fuzzTimeout() }, () => {
    const long = fc
      .tuple(fc.constantFrom('https://host.example/', '\u0001javascript:', ' '.repeat(50_000), 'data:image/png;base64,'), fc.constantFrom('a', '/', '\t', ' ', '%', '@', 'A=', '\u0001'), fc.integer({ min: 100_000, max: 400_000 }))
      .map(([head, unit, n]) => head + unit.repeat(n));
    fc.assert(
      fc.property(long, fc.boolean(), (text, relative) => {
        const page = relative ? PAGE : null;
        expectWebAddress(checkedAddress(text, page), page);
        checkedPicture(text, page);
      }),
      fuzzRuns(12),
    );
  });
});
