// The shell's one table of sections: every section of the console is in it,
// in order, each with a screen that loads and a route parser of its own.
import { describe, expect, it } from 'vitest';
import { consoleSections } from '../core/routes';
import { navItems, SECTIONS, sectionForKey } from './sections';

// A screen's first import transforms its whole folder; on a busy machine that is slow, not wrong.
const FIRST_IMPORT_MS = 60_000;

describe('the table of sections', () => {
  it("lists every section once, in the console's order", () => {
    expect(SECTIONS.map((s) => s.id)).toEqual([...consoleSections]);
  });

  it.each(SECTIONS.map((s) => [s.id, s] as const))('%s has a lazily loaded screen and its route parser', async (id, entry) => {
    const Screen = await entry.loadScreen();
    expect(typeof Screen).toBe('function');
    expect(entry.parseRoute(`#/${id}`)).toBeTruthy();
  }, FIRST_IMPORT_MS);

  it("reads sub-routes with the section's own parser", () => {
    const settings = SECTIONS.find((s) => s.id === 'settings')!;
    expect(settings.parseRoute('#/settings/general')).toMatchObject({ path: ['general'] });
    const assistant = SECTIONS.find((s) => s.id === 'assistant')!;
    expect(assistant.parseRoute('#/assistant/c/a%2Fb')).toEqual({ section: 'chat', id: 'a/b' });
  });

  it('answers the keys and hides the extensions from a limited account', () => {
    expect(['1', '2', '3', '/', '4', 's', '5'].map(sectionForKey)).toEqual(['live', 'playback', 'search', 'search', 'map', undefined, undefined]);
    expect(navItems(1, true).map((s) => s.id)).toEqual(['devices', 'storage', 'users']);
    expect(navItems(1, false).map((s) => s.id)).toContain('extensions');
  });
});
