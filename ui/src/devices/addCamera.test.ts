import { describe, expect, it, vi } from 'vitest';
import type { ConsoleApi } from '../core/api';
import { addByAddress } from './addCamera';

function fakeApi(credentialFailures: number) {
  let failures = credentialFailures;
  const createCamera = vi.fn(async () => ({ id: 'cam-new', name: 'gate' }));
  const setCameraCredentials = vi.fn(async () => {
    if (failures-- > 0) throw { kind: 'http', status: 500, message: 'could not store' };
    return { ok: true };
  });
  return { api: { createCamera, setCameraCredentials } as unknown as ConsoleApi, createCamera, setCameraCredentials };
}

const form = { name: ' gate ', address: ' rtsp://192.0.2.9/live ', username: ' admin ', password: ' pw ' };

describe('adding a camera by its address', () => {
  it('creates the camera once: a retry after a failed sign-in sends only the sign-in', async () => {
    const fake = fakeApi(1);
    const first = await addByAddress(fake.api, form, null, () => {});
    expect(first).toMatchObject({ ok: false, created: 'cam-new' });
    const second = await addByAddress(fake.api, form, first.ok ? null : first.created, () => {});
    expect(second).toEqual({ ok: true });
    expect(fake.createCamera).toHaveBeenCalledTimes(1);
    expect(fake.createCamera).toHaveBeenCalledWith({ name: 'gate', source_type: 'rtsp', source_url: 'rtsp://192.0.2.9/live' });
    expect(fake.setCameraCredentials).toHaveBeenNthCalledWith(2, 'cam-new', { rtsp_username: 'admin', rtsp_password: ' pw ' });
  });

  it('sends no sign-in without a user name, even with a password', async () => {
    const fake = fakeApi(0);
    expect(await addByAddress(fake.api, { ...form, username: '  ' }, null, () => {})).toEqual({ ok: true });
    expect(fake.setCameraCredentials).not.toHaveBeenCalled();
  });

  it('reports a refused create without a created camera', async () => {
    const fake = fakeApi(0);
    fake.createCamera.mockRejectedValueOnce({ kind: 'http', status: 409, message: 'exists' });
    expect(await addByAddress(fake.api, form, null, () => {})).toMatchObject({ ok: false, created: null });
  });
});
