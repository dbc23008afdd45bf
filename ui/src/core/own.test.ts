// @vitest-environment node
// Names from outside that happen to be inherited names of a plain object are
// not entries of our tables: each text falls back as for any unknown name.
import { beforeAll, describe, expect, it } from 'vitest';
import { conversationEndText, conversationStartText, stepText, thingName } from './eventTexts';
import { own } from './own';
import { loadCore } from './testing';
import type { EventStep } from './wasm';

beforeAll(loadCore);

const INHERITED = ['constructor', 'toString', '__proto__', 'hasOwnProperty', 'valueOf'];

const step = (source: string): EventStep => ({
  at_ms: 0, by: 'camera', source, said: '', label: null, score: null, model: null, title: null, text: null,
  urgency: null, count: 1, last_at_ms: null,
});

describe('own-key lookups', () => {
  it("finds only the table's own entries", () => {
    const table = { tv: 'TV' };
    expect(own(table, 'tv')).toBe('TV');
    for (const name of INHERITED) expect(own(table, name)).toBeUndefined();
    expect(own(table, null)).toBeUndefined();
  });

  it.each(INHERITED)('%s is read as a plain name by every event text', (name) => {
    expect(thingName(name)).toBe(name.charAt(0).toUpperCase() + name.slice(1));
    expect(conversationStartText(name)).toBe('');
    expect(conversationEndText(name)).toBe('It ended');
    expect(stepText(step(name))).toContain(`(${name.charAt(0).toUpperCase() + name.slice(1)})`);
  });
});
