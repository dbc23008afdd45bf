import { describe, expect, it } from 'vitest';
import { assistantHash, parseAssistantRoute, type AssistantAt } from './routes';

describe('assistant routes', () => {
  it.each([
    ['#/assistant', { section: 'chat', id: null }, '#/assistant'],
    ['#/assistant/memory?x=1', { section: 'memory', id: null }, '#/assistant/memory'],
    ['#/assistant/c/a%2Fb', { section: 'chat', id: 'a/b' }, '#/assistant/c/a%2Fb'],
    ['#/assistant/c/%E0%A4', { section: 'chat', id: null }, '#/assistant'],
    ['#/live/c/x', { section: 'chat', id: null }, '#/assistant'],
  ] as [string, AssistantAt, string][])('%s', (hash, at, back) => {
    expect(parseAssistantRoute(hash)).toEqual(at);
    expect(assistantHash(at)).toBe(back);
  });
});
