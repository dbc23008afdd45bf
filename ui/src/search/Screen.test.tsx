import { act, cleanup, fireEvent, screen } from '@testing-library/preact';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadCore } from '../core/testing';
import { json } from '../core/testing';
import { SearchScreen } from './Screen';
import { mountInConsole } from '../common/testing/mountInConsole';

beforeAll(loadCore);
beforeEach(() => {
  vi.useFakeTimers();
  vi.stubGlobal('matchMedia', (query: string) => ({ matches: false, media: query, addEventListener() {}, removeEventListener() {} }));
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const wait = (ms: number) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));

describe('SearchScreen', () => {
  it('reads the query only once typing has paused for 300 ms', async () => {
    const asked: string[] = [];
    mountInConsole(<SearchScreen />, (r, path) => {
      if (path === '/v1/ai/memory') return json(200, { people: [{ id: 'p1', name: 'Ann' }], vehicles: [] });
      if (path === '/v1/footage/search') {
        asked.push(r.path);
        return json(200, { items: [] });
      }
      if (path === '/v1/events') {
        asked.push(r.path);
        return json(200, { items: [] });
      }
    });
    await wait(0);
    asked.length = 0;
    const box = screen.getByRole('searchbox', { name: 'Search' });
    for (const text of ['a', 'an', 'ann', 'ann l', 'ann la', 'ann lad', 'ann ladder']) {
      fireEvent.input(box, { target: { value: text } });
      await wait(200);
    }
    expect(asked).toEqual([]);
    await wait(100);
    expect(asked.sort()).toEqual([
      '/v1/events?items_per_page=200&profile_id=p1',
      '/v1/footage/search?q=ladder&limit=30',
    ]);
    expect(screen.getByRole('button', { name: /Ann/ })).toBeTruthy();
    expect(screen.getByText('and “ladder”')).toBeTruthy();
  });
});
