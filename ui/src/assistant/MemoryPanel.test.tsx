import { act, cleanup, render } from '@testing-library/preact';
import { afterEach, beforeAll, expect, it, vi } from 'vitest';
import type { AIMemory } from '../core/api/ai';
import { loadCore } from '../core/testing';
import { MemoryPanel } from './MemoryPanel';

const memory = (state: string, face?: string): AIMemory => ({
  notes: [],
  instructions: [],
  vehicles: [],
  people: [{ id: 'p', kind: 'person', name: 'Ann', trust: 'confirmed', faces: 0, seen_count: 0, seen_days: 0, pictures: face ? [{ id: 'x', face }] : [] }],
  face: { state },
});
const api = { aiMemory: vi.fn(async () => memory('starting')), aiProfilePicture: vi.fn(() => new Promise<Blob>(() => {})) };
const access = { api, can: () => true, cameras: [] };
vi.mock('../core/state', () => ({
  useConsole: () => access,
  useConsoleAccess: () => access,
  useConsoleCameras: () => ({ camera: () => undefined }),
  useConsoleNavigation: () => ({ go: () => {} }),
}));

beforeAll(loadCore);
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const calls = () => api.aiMemory.mock.calls.length;
async function wait(ms: number) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

it('reads Memory every 5 s while face recognition starts or a face waits, and every 30 s otherwise', async () => {
  vi.useFakeTimers();
  api.aiMemory.mockResolvedValue(memory('starting'));
  render(<MemoryPanel />);
  await wait(0);
  const starting = calls();
  await wait(4_999);
  expect(calls()).toBe(starting);
  await wait(1);
  expect(calls()).toBe(starting + 1);

  api.aiMemory.mockResolvedValue(memory('ready', 'pending'));
  await wait(5_000);
  const pending = calls();
  await wait(5_000);
  expect(calls()).toBe(pending + 1);

  api.aiMemory.mockResolvedValue(memory('ready', 'ok'));
  await wait(5_000);
  // The new period starts with a read of its own.
  await wait(0);
  const settled = calls();
  await wait(29_999);
  expect(calls()).toBe(settled);
  await wait(1);
  expect(calls()).toBe(settled + 1);
});
