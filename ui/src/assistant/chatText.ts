// The small markup of the assistant's answers, read into plain data: headings,
// bullet and numbered lists, paragraphs, and inside them links, bold and code.
// Nothing here is ever treated as HTML; the renderer builds elements from it.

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
// Leftmost match wins; at the same place a link is tried before bold and code.
const INLINE = /\[([^\]\n]+)\]\(([^)\s]+)\)|\*\*([^*\n]+)\*\*|`([^`\n]+)`/g;

export function parseInline(text: string): Inline[] {
  const out: Inline[] = [];
  let from = 0;
  for (const m of text.matchAll(INLINE)) {
    if (m.index > from) out.push({ kind: 'text', text: text.slice(from, m.index) });
    if (m[1] !== undefined) out.push({ kind: 'link', label: m[1], target: m[2] });
    else if (m[3] !== undefined) out.push({ kind: 'bold', text: m[3] });
    else out.push({ kind: 'code', text: m[4] });
    from = m.index + m[0].length;
  }
  if (from < text.length) out.push({ kind: 'text', text: text.slice(from) });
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
