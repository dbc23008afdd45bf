import { describe, expect, it } from 'vitest';
import { parseChatText, parseInline, type Block } from './chatText';

const t = (text: string) => ({ kind: 'text', text });
const para = (text: string): Block => ({ kind: 'paragraph', inline: [{ kind: 'text', text }] });

describe('parseChatText', () => {
  it.each<[string, string, Block[]]>([
    ['lines of one paragraph join with spaces', 'one\n  two  \n\nthree', [para('one two'), para('three')]],
    ['CR LF line ends', 'a\r\nb\r\n\r\nc', [para('a b'), para('c')]],
    [
      'numbered then bullet make two lists',
      '1. one\n2) two\n- three',
      [
        { kind: 'numbers', items: [[t('one')], [t('two')]] },
        { kind: 'bullets', items: [[t('three')]] },
      ] as Block[],
    ],
    [
      'plain, bullet, plain',
      'intro\n• item\nafter',
      [para('intro'), { kind: 'bullets', items: [[t('item')]] }, para('after')] as Block[],
    ],
    ['headings of one and five signs are alike', '# A\n##### B', [
      { kind: 'heading', inline: [t('A')] },
      { kind: 'heading', inline: [t('B')] },
    ] as Block[]],
    ['a sign without a space is text', '#tag\n-x\n*y', [para('#tag -x *y')]],
    ['seven signs are not a heading', '####### deep', [para('####### deep')]],
    ['empty text', '\n \n', []],
  ])('%s', (_, text, blocks) => {
    expect(parseChatText(text)).toEqual(blocks);
  });
});

describe('parseInline', () => {
  it.each([
    ['a [site](https://x.test/a?b=1) b', [t('a '), { kind: 'link', label: 'site', target: 'https://x.test/a?b=1' }, t(' b')]],
    ['**bold** and `code`', [{ kind: 'bold', text: 'bold' }, t(' and '), { kind: 'code', text: 'code' }]],
    ['`**not bold**`', [{ kind: 'code', text: '**not bold**' }]],
    ['[a b](has space) **open', [t('[a b](has space) **open')]],
    ['[**x**](https://x.test)', [{ kind: 'link', label: '**x**', target: 'https://x.test' }]],
    ['[at the gate](#playback?camera=c1)', [{ kind: 'link', label: 'at the gate', target: '#playback?camera=c1' }]],
    // A target the console won't follow leaves the link as written, markup inside included.
    ['[click](javascript:alert(1)) **b**', [t('[click](javascript:alert(1)) '), { kind: 'bold', text: 'b' }]],
    ['[**x**](vbscript:y)', [t('[**x**](vbscript:y)')]],
  ])('%s', (text, inline) => {
    expect(parseInline(text)).toEqual(inline);
  });
});
