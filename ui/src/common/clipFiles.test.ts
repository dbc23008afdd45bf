import { afterEach, expect, it, vi } from 'vitest';
import type { ConsoleApi } from '../core/api';
import { clipFileName, downloadClip } from './clipFiles';

afterEach(() => vi.restoreAllMocks());

it.each([
  ['https://nvr.example/clips/1.mp4', 'https://nvr.example/clips/1.mp4'],
  ['/v1/clips/1/download?sig=x', `${location.origin}/v1/clips/1/download?sig=x`],
  // Anything but a web address is not followed: the file is fetched instead.
  ['\u0001javascript:alert(1)', 'blob:'],
  ['java\tscript:alert(1)', 'blob:'],
  [' data:video/mp4;base64,AAAA', 'blob:'],
])('a clip at %j downloads from %s', async (address, from) => {
  const clicked: string[] = [];
  vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
    clicked.push(this.href);
  });
  const api = { clipFile: vi.fn(async () => new Blob(['mp4'])) } as unknown as ConsoleApi;
  await downloadClip(api, { id: '7', label: 'Gate', download_url: address });
  expect(clicked).toHaveLength(1);
  expect(clicked[0].startsWith(from)).toBe(true);
  expect(api.clipFile).toHaveBeenCalledTimes(from === 'blob:' ? 1 : 0);
});

it.each([
  [{ id: '7', label: 'Front door, Mar 1 10:00' }, 'Front door, Mar 1 10 00.mp4'],
  [{ id: '7', label: 'a/b\\c  d\u0007e' }, 'a b c d e.mp4'],
  [{ id: '7', label: '/:*' }, 'clip-7.mp4'],
  [{ id: '7', label: '' }, 'clip-7.mp4'],
])('file name of %o', (clip, name) => {
  expect(clipFileName(clip)).toBe(name);
});
