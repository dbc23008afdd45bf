// The small markup of the assistant's answers, read into plain data: headings,
// bullet and numbered lists, paragraphs, and inside them links, bold and code.
// Nothing here is ever treated as HTML; the renderer builds elements from it.
import { checkedAddress } from '../address';
import { isPlaybackTarget } from './playbackLink';

export type Inline =
  | { kind: 'text'; text: string }
  | { kind: 'bold'; text: string }
  | { kind: 'code'; text: string }
  | { kind: 'link'; label: string; target: string };

export type Block =
  | { kind: 'heading'; inline: Inline[] }
  | { kind: 'paragraph'; inline: Inline[] }
  | { kind: 'bullets' | 'numbers'; items: Inline[][] };

const HEADING = /^#{1,6}\s+(.*)$/;
const BULLET = /^[-*•]\s+(.*)$/;
const NUMBER = /^\d+[.)]\s+(.*)$/;

/** A link target the console acts on: a footage link, or a whole web address. */
function isLinkTarget(target: string): boolean {
  return isPlaybackTarget(target) || checkedAddress(target, null) !== undefined;
}

// Finds the next character that passes `test` at or after a position. Asked
// with positions that only grow, it never looks at a character twice, so a
// long answer full of unclosed brackets or stars is still read in one pass.
function finder(text: string, test: (c: string) => boolean): (from: number) => number {
  let asked = 0;
  let found = -1;
  return (from) => {
    if (from < asked || found < from) {
      found = from;
      while (found < text.length && !test(text[found])) found++;
    }
    asked = from;
    return found;
  };
}

const SPACE = /\s/;

/**
 * Links, bold and code, leftmost first; at one place a link is tried before
 * bold and code. A link whose target is neither a footage link nor a web
 * address stays text, all of it, so nothing of what was written is lost.
 */
export function parseInline(text: string): Inline[] {
  const out: Inline[] = [];
  const closingBracket = finder(text, (c) => c === ']');
  const lineEndInLabel = finder(text, (c) => c === '\n');
  const targetEnd = finder(text, (c) => c === ')' || SPACE.test(c));
  const star = finder(text, (c) => c === '*');
  const lineEndInBold = finder(text, (c) => c === '\n');
  const backtick = finder(text, (c) => c === '`');
  const lineEndInCode = finder(text, (c) => c === '\n');
  let plain = 0;
  const flush = (to: number) => {
    if (to > plain) out.push({ kind: 'text', text: text.slice(plain, to) });
  };

  let i = 0;
  while (i < text.length) {
    const c = text[i];
    if (c === '[') {
      const close = closingBracket(i + 1);
      if (close > i + 1 && close < lineEndInLabel(i + 1) && text[close + 1] === '(') {
        const end = targetEnd(close + 2);
        if (end > close + 2 && text[end] === ')') {
          const target = text.slice(close + 2, end);
          if (isLinkTarget(target)) {
            flush(i);
            out.push({ kind: 'link', label: text.slice(i + 1, close), target });
            plain = end + 1;
          }
          i = end + 1;
          continue;
        }
      }
    }
    if (c === '*' && text[i + 1] === '*') {
      const close = star(i + 2);
      if (close > i + 2 && close < lineEndInBold(i + 2) && text[close + 1] === '*') {
        flush(i);
        out.push({ kind: 'bold', text: text.slice(i + 2, close) });
        i = plain = close + 2;
        continue;
      }
    }
    if (c === '`') {
      const close = backtick(i + 1);
      if (close > i + 1 && close < lineEndInCode(i + 1) && close < text.length) {
        flush(i);
        out.push({ kind: 'code', text: text.slice(i + 1, close) });
        i = plain = close + 1;
        continue;
      }
    }
    i++;
  }
  flush(text.length);
  return out;
}

export function parseChatText(text: string): Block[] {
  const blocks: Block[] = [];
  let paragraph: string[] = [];
  let list: { kind: 'bullets' | 'numbers'; items: Inline[][] } | null = null;

  const endParagraph = () => {
    if (paragraph.length) blocks.push({ kind: 'paragraph', inline: parseInline(paragraph.join(' ')) });
    paragraph = [];
  };
  const endList = () => {
    if (list) blocks.push(list);
    list = null;
  };
  const addItem = (kind: 'bullets' | 'numbers', body: string) => {
    endParagraph();
    if (list && list.kind !== kind) endList();
    list ??= { kind, items: [] };
    list.items.push(parseInline(body));
  };

  for (const raw of text.split(/\r?\n|\r/)) {
    const line = raw.trim();
    let m: RegExpMatchArray | null;
    if (!line) {
      endParagraph();
      endList();
    } else if ((m = line.match(HEADING))) {
      endParagraph();
      endList();
      blocks.push({ kind: 'heading', inline: parseInline(m[1]) });
    } else if ((m = line.match(BULLET))) {
      addItem('bullets', m[1]);
    } else if ((m = line.match(NUMBER))) {
      addItem('numbers', m[1]);
    } else {
      endList();
      paragraph.push(line);
    }
  }
  endParagraph();
  endList();
  return blocks;
}
