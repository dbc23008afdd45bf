// @vitest-environment node
// A section stands alone: its folder imports only core/, kit/, common/, its
// own files and the types of the shell's table of sections. What two
// sections share lives in common/ (or core/ when it has no UI), and common/
// itself reaches into no section. This reads every source and test file and
// fails on any import across those lines.
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { parseAst } from 'vite';
import { describe, expect, it } from 'vitest';
import { consoleSections } from '../src/core/routes';

const SRC = join(import.meta.dirname, '..', 'src');
/** The thirteen sections and the two apps that stand beside them. */
const SECTIONS = new Set<string>([...consoleSections, 'kiosk', 'shared']);
const SHARED = new Set(['core', 'kit', 'common']);
const SHELL_TABLE = 'shell/sections';

interface Node {
  type: string;
  [field: string]: unknown;
}

const isNode = (value: unknown): value is Node => typeof value === 'object' && value !== null && typeof (value as Node).type === 'string';

function walk(node: unknown, visit: (node: Node) => void): void {
  if (Array.isArray(node)) return node.forEach((child) => walk(child, visit));
  if (!isNode(node)) return;
  visit(node);
  for (const value of Object.values(node)) if (typeof value === 'object') walk(value, visit);
}

function sources(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return entry.name === 'generated' ? [] : sources(path);
    return /\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

interface Import {
  /** Under src/, without extension: "live/LiveVideo". */
  target: string;
  typeOnly: boolean;
}

/** Every relative module a file names: imports, re-exports, dynamic imports and test mocks. */
function importsOf(path: string): Import[] {
  const text = readFileSync(path, 'utf8');
  const program = parseAst(text, { lang: path.endsWith('.tsx') ? 'tsx' : 'ts' });
  const found: Import[] = [];
  const add = (source: unknown, typeOnly: boolean) => {
    if (!isNode(source) || typeof source.value !== 'string' || !source.value.startsWith('.')) return;
    const target = relative(SRC, resolve(dirname(path), source.value)).split(sep).join('/');
    found.push({ target: target.replace(/\.(tsx?|css)$/, ''), typeOnly });
  };
  walk(program, (node) => {
    if (node.type === 'ImportDeclaration') add(node.source, node.importKind === 'type');
    else if (node.type === 'ExportNamedDeclaration' || node.type === 'ExportAllDeclaration') add(node.source, node.exportKind === 'type');
    else if (node.type === 'ImportExpression') add(node.source, false);
    else if (node.type === 'CallExpression' && isNode(node.callee) && node.callee.type === 'MemberExpression') {
      const callee = node.callee as Node & { object: Node; property: Node };
      if (callee.object.name === 'vi' && /^(doM|m)ock$/.test(String(callee.property.name))) add((node.arguments as unknown[])[0], false);
    }
  });
  return found;
}

/** Why `from` may not import `target`, or null when it may. */
function crossing(from: string, target: Import): string | null {
  const home = from.split('/')[0];
  const there = target.target.split('/')[0];
  if (there === home || SHARED.has(there) || there === '..') return null;
  if (SECTIONS.has(home)) {
    if (target.target === SHELL_TABLE && target.typeOnly) return null;
    return `${from} imports ${target.target}`;
  }
  if (home === 'common') return `${from} imports ${target.target}`;
  return null;
}

describe('imports between sections', () => {
  it('reads the imports a file names, its types apart', () => {
    // The reader itself, on a file whose imports are known.
    const own = importsOf(join(SRC, 'live', 'index.ts'));
    expect(own).toContainEqual({ target: 'core/routes', typeOnly: false });
    expect(own).toContainEqual({ target: 'shell/sections', typeOnly: true });
    expect(own).toContainEqual({ target: 'live/Screen', typeOnly: false });
  });

  it.each([
    ['live/Screen.tsx', { target: 'common/live/LiveGrid', typeOnly: false }, null],
    ['live/index.ts', { target: 'shell/sections', typeOnly: true }, null],
    ['live/index.ts', { target: 'shell/sections', typeOnly: false }, 'live/index.ts imports shell/sections'],
    ['playback/Screen.tsx', { target: 'live/LiveGrid', typeOnly: false }, 'playback/Screen.tsx imports live/LiveGrid'],
    ['search/Screen.tsx', { target: 'investigations/addCaseItem', typeOnly: true }, 'search/Screen.tsx imports investigations/addCaseItem'],
    ['common/ClipLinkDialog.tsx', { target: 'storage/clips', typeOnly: false }, 'common/ClipLinkDialog.tsx imports storage/clips'],
    ['shell/ConsoleShell.tsx', { target: 'alerts/drawer', typeOnly: false }, null],
  ])('%s importing %o', (from, target, expected) => {
    expect(crossing(from, target)).toBe(expected);
  });

  it('no section imports another section, and common/ imports no section', () => {
    const crossings = sources(SRC).flatMap((path) => {
      const from = relative(SRC, path).split(sep).join('/');
      return importsOf(path).flatMap((target) => crossing(from, target) ?? []);
    });
    expect(crossings).toEqual([]);
    // Reading every file of the tree takes seconds on a busy machine.
  }, 120_000);
});
