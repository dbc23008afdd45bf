// Fuzzing the assistant's markup: text made mostly of the characters that
// matter to it, short and very long, must come back whole, with links only
// to web addresses and footage.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { fuzzRuns, fuzzTimeout, piecesText } from '../../../tests/fuzz';
import { checkedAddress } from '../address';
import { parseChatText, parseInline, type Block, type Inline } from './chatText';

const PIECES = [
  '[', ']', '(', ')', '**', '*', '`', '#', '# ', '- ', '• ', '1. ', '2) ', ' ', '\n', '\r\n', '\n\n', '\t', 'a', 'x y',
  '[label](', 'https://x.test/a', 'http://x.test', 'javascript:alert(1)', '\u0001javascript:', 'java\tscript:', 'data:text/html,',
  '#playback?camera=c1&at=2026-01-02T03:04:05Z', '/relative', '\u0000',
];

/** The text a part was read from. */
function written(part: Inline): string {
  switch (part.kind) {
    case 'link':
      return `[${part.label}](${part.target})`;
    case 'bold':
      return `**${part.text}**`;
    case 'code':
      return `\`${part.text}\``;
    default:
      return part.text;
  }
}

const inlinesOf = (block: Block): Inline[][] => ('items' in block ? block.items : [block.inline]);

function expectOnlyFollowedLinks(parts: Inline[]) {
  for (const part of parts) {
    if (part.kind === 'link') expect(part.target.startsWith('#playback?') || checkedAddress(part.target, null) !== undefined).toBe(true);
  }
}

/** Whether every character of `inner` appears in `outer` in the same order. */
function inOrder(inner: string, outer: string): boolean {
  let at = 0;
  for (const c of inner) {
    at = outer.indexOf(c, at);
    if (at < 0) return false;
    at++;
  }
  return true;
}

describe('the chat markup, fuzzed', () => {
  it('keeps every character of a line and links only what the console follows', { timeout: fuzzTimeout() }, () => {
    fc.assert(
      fc.property(piecesText(PIECES, 60), (text) => {
        const parts = parseInline(text);
        expect(parts.map(written).join('')).toBe(text);
        expectOnlyFollowedLinks(parts);
      }),
      fuzzRuns(1_000),
    );
  });

  it('reads whole answers into blocks without inventing or reordering text', { timeout: fuzzTimeout() }, () => {
    fc.assert(
      fc.property(piecesText(PIECES, 120), (text) => {
        const blocks = parseChatText(text);
        const shown = blocks.flatMap(inlinesOf).flat();
        expectOnlyFollowedLinks(shown);
        const visible = (s: string) => s.replace(/\s/g, '');
        expect(inOrder(visible(shown.map(written).join('')), visible(text))).toBe(true);
      }),
      fuzzRuns(500),
    );
  });

  it('reads very long answers in one pass', { timeout: fuzzTimeout() }, () => {
    // Unclosed brackets, stars and backticks are what a scan that starts again at each one chokes on.
    const long = fc
      .tuple(fc.constantFrom('[', '[a', '[a](', '[a](b', '**', '**a', '`', '`a', '[`', '*'), fc.integer({ min: 100_000, max: 300_000 }), fc.constantFrom('', '\n', ' '))
      .map(([unit, n, gap]) => (unit + gap).repeat(Math.ceil(n / (unit.length + gap.length))));
    fc.assert(
      fc.property(long, (text) => {
        const parts = parseInline(text);
        expect(parts.map(written).join('')).toBe(text);
        parseChatText(text);
      }),
      fuzzRuns(12),
    );
  });
});
