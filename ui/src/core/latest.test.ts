import { describe, expect, it } from 'vitest';
import { latestToken } from './latest';

describe('the latest token', () => {
  it('a newer take makes older takes stale but not holds; drop makes every token stale', () => {
    const latest = latestToken();
    const first = latest.take();
    const held = latest.hold();
    const second = latest.take();
    expect([first(), held(), second()]).toEqual([false, true, true]);
    latest.drop();
    expect([held(), second()]).toEqual([false, false]);
    expect(latest.take()()).toBe(true);
  });
});
