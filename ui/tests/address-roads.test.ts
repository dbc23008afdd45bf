// @vitest-environment node
// Every address an element links to or loads, every download and every new
// window goes through the checked address function of core/address.ts. This
// reads the console's sources and fails on any link, source, navigation or
// window fed from data by another road.
import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { parseAst } from 'vite';
import { describe, expect, it } from 'vitest';

const SRC = join(import.meta.dirname, '..', 'src');
const CHECKED = new Set(['checkedAddress', 'checkedPicture', 'objectAddress']);
const ADDRESS_ATTRIBUTES = new Set(['href', 'src']);

// The oxc tree as plain objects; only the fields read here are named.
interface Node {
  type: string;
  start: number;
  end: number;
  [field: string]: unknown;
}

const isNode = (value: unknown): value is Node => typeof value === 'object' && value !== null && typeof (value as Node).type === 'string';

function walk(node: unknown, visit: (node: Node) => void): void {
  if (Array.isArray(node)) for (const child of node) walk(child, visit);
  else if (isNode(node)) {
    visit(node);
    for (const [key, value] of Object.entries(node)) if (key !== 'type' && typeof value === 'object') walk(value, visit);
  }
}

function sources(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return sources(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

const nameOf = (node: unknown): string | null => (isNode(node) && node.type === 'Identifier' ? (node.name as string) : null);

/** `a.b` as "a.b" and `this.b` as "this.b"; null for anything else. */
function memberPath(node: Node): string | null {
  if (node.type !== 'MemberExpression' || node.computed) return null;
  const object = node.object as Node;
  const base = object.type === 'ThisExpression' ? 'this' : nameOf(object);
  const property = nameOf(node.property);
  return base && property ? `${base}.${property}` : null;
}

/** One source file: where its names get their values, and whether an expression is a checked address. */
class SourceFile {
  readonly text: string;
  readonly program: Node;
  private readonly bindings = new Map<string, (Node | null)[]>();
  private readonly settingsConstants = new Set<string>();

  constructor(
    readonly path: string,
    text?: string,
  ) {
    this.text = text ?? readFileSync(path, 'utf8');
    this.program = parseAst(this.text, { lang: path.endsWith('.tsx') ? 'tsx' : 'ts' }) as unknown as Node;
    walk(this.program, (node) => {
      if (node.type === 'VariableDeclarator' && nameOf(node.id)) this.bind(nameOf(node.id)!, (node.init as Node) ?? null);
      if (node.type === 'AssignmentExpression') {
        const target = nameOf(node.left) ?? memberPath(node.left as Node);
        if (target) this.bind(target, node.right as Node);
      }
      if (node.type === 'PropertyDefinition' && nameOf(node.key)) this.bind(`this.${nameOf(node.key)}`, (node.value as Node) ?? null);
      if (node.type === 'ImportDeclaration' && /\/core\/settings$/.test((node.source as Node).value as string)) {
        for (const specifier of node.specifiers as Node[]) this.settingsConstants.add(nameOf(specifier.local)!);
      }
    });
  }

  private bind(name: string, value: Node | null): void {
    this.bindings.set(name, [...(this.bindings.get(name) ?? []), value]);
  }

  line(offset: number): number {
    return this.text.slice(0, offset).split('\n').length;
  }

  /** Whether the value can only be a checked address, an address of the console's own, or nothing. */
  checked(node: Node | null, seen = new Set<string>()): boolean {
    if (node === null) return true;
    switch (node.type) {
      case 'Literal':
        return node.value === null || (typeof node.value === 'string' && ownAddress(node.value));
      case 'TemplateLiteral':
        return ((node.quasis as Node[])[0].value as { cooked: string }).cooked.startsWith('#');
      case 'ParenthesizedExpression':
      case 'TSAsExpression':
      case 'TSNonNullExpression':
        return this.checked(node.expression as Node, seen);
      case 'ConditionalExpression':
        return this.checked(node.consequent as Node, seen) && this.checked(node.alternate as Node, seen);
      case 'LogicalExpression':
        // `a && b` is b or a falsy a; `a ?? b` and `a || b` are either.
        return (node.operator === '&&' || this.checked(node.left as Node, seen)) && this.checked(node.right as Node, seen);
      case 'CallExpression':
        return CHECKED.has(nameOf(node.callee) ?? '');
      case 'Identifier':
        if (node.name === 'undefined') return true;
        if (this.settingsConstants.has(node.name as string)) return true;
        return this.bound(node.name as string, seen);
      case 'MemberExpression': {
        const path = memberPath(node);
        return path !== null && path.startsWith('this.') && this.bound(path, seen);
      }
      default:
        return false;
    }
  }

  /** A name is checked when every value it is given in this file is. */
  private bound(name: string, seen: Set<string>): boolean {
    const values = this.bindings.get(name);
    if (!values || seen.has(name)) return !!values;
    seen.add(name);
    return values.every((value) => this.checked(value, seen));
  }
}

// A literal address written in the console: a place on the page, or a whole web address.
function ownAddress(text: string): boolean {
  return text.startsWith('#') || /^https:\/\/[a-z0-9.-]+(\/|$)/.test(text);
}

interface Sink {
  where: string;
  what: string;
  checked: boolean;
}

function sinksOf(file: SourceFile): Sink[] {
  const found: Sink[] = [];
  const add = (at: Node, what: string, value: Node | null) =>
    found.push({ where: `${relative(SRC, file.path)}:${file.line(at.start)}`, what, checked: file.checked(value) });
  walk(file.program, (node) => {
    // <a href={…}>, <img src={…}> and the like on the page's own elements.
    const tag = node.type === 'JSXOpeningElement' && (node.name as Node).type === 'JSXIdentifier' ? ((node.name as Node).name as string) : '';
    if (/^[a-z]/.test(tag)) {
      for (const attribute of node.attributes as Node[]) {
        const name = (attribute.name as Node | undefined)?.name as string | undefined;
        if (attribute.type !== 'JSXAttribute' || !name || !ADDRESS_ATTRIBUTES.has(name)) continue;
        const value = attribute.value as Node | null;
        add(attribute, `${name}=`, value?.type === 'JSXExpressionContainer' ? (value.expression as Node) : value);
      }
    }
    // element.href = …, image.src = …, location.href = …
    if (node.type === 'AssignmentExpression') {
      const left = node.left as Node;
      if (left.type === 'MemberExpression' && ADDRESS_ATTRIBUTES.has(nameOf(left.property) ?? '')) add(node, `.${nameOf(left.property)} =`, node.right as Node);
    }
    if (node.type === 'CallExpression') {
      const callee = isNode(node.callee) && node.callee.type === 'MemberExpression' ? memberPath(node.callee) : null;
      const first = (node.arguments as Node[])[0] ?? null;
      if (callee === 'window.open' || callee === 'location.assign' || callee === 'location.replace') add(node, `${callee}(`, first);
      if (callee?.endsWith('.setAttribute') && isNode(first) && ADDRESS_ATTRIBUTES.has(first.value as string)) {
        add(node, `setAttribute('${first.value as string}')`, (node.arguments as Node[])[1] ?? null);
      }
    }
  });
  return found;
}

describe('addresses from data', () => {
  const files = sources(SRC).map((path) => new SourceFile(path));
  const sinks = files.flatMap(sinksOf);

  it('reach links, sources, navigation and new windows only through the checked address function', () => {
    // The walk sees the places it is meant to see.
    expect(sinks.map((s) => s.where)).toEqual(expect.arrayContaining([expect.stringMatching(/^shared\/SharedClip\.tsx:/)]));
    expect(sinks.length).toBeGreaterThan(30);
    expect(sinks.filter((s) => !s.checked).map((s) => `${s.where} ${s.what}`)).toEqual([]);
  });

  it('makes object addresses only through core/address.ts, which knows them as the page’s own', () => {
    const direct = files.filter((f) => !f.path.endsWith(join('core', 'address.ts')) && /URL\.(createObjectURL|revokeObjectURL)\(/.test(f.text));
    expect(direct.map((f) => relative(SRC, f.path))).toEqual([]);
  });

  it('would catch an address fed straight from data', () => {
    const probe = new SourceFile(
      join(SRC, 'probe.tsx'),
      `import { checkedAddress } from '../core/address';
      import { DOCS_URL } from '../core/settings';
      export function Probe({ clip, still }: { clip: { url: string }; still: string }) {
        const safe = checkedAddress(clip.url);
        let maybe = checkedAddress(still);
        maybe = clip.url;
        const link = document.createElement('a');
        link.href = clip.url;
        window.open(still);
        return (
          <>
            <a href={clip.url}>bad</a>
            <img src={maybe} />
            <a href={safe}>good</a>
            <a href={DOCS_URL}>good</a>
            <a href={\`#/search/\${clip.url}\`}>good</a>
            <a href="javascript:void 0">bad</a>
            <Picture src={clip.url} />
          </>
        );
      }`,
    );
    expect(sinksOf(probe).map((s) => `${s.where.split(':')[1]} ${s.what} ${s.checked ? 'checked' : 'bypass'}`)).toEqual([
      '8 .href = bypass',
      '9 window.open( bypass',
      '12 href= bypass',
      '13 src= bypass',
      '14 href= checked',
      '15 href= checked',
      '16 href= checked',
      '17 href= bypass',
    ]);
  });
});
