import { render } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import type { RecorderBackend } from '../backend';
import { healthLoad, useHealthBackend } from './healthBackend';

describe('useHealthBackend', () => {
  it('is none outside the console, and a health load without a backend fails with "no recorder"', async () => {
    let seen: RecorderBackend | null | undefined;
    function Probe() {
      seen = useHealthBackend();
      return null;
    }
    render(<Probe />);
    expect(seen).toBeNull();
    await expect(healthLoad(null, (api) => api.now())).rejects.toEqual({ kind: 'network', message: 'no recorder' });
  });
});
