import { expect, it } from 'vitest';
import { clipFileName, isSafeAddress } from './clipFiles';

it.each([
  ['https://nvr.example/clips/1.mp4', true],
  ['HTTP://nvr.example/clips/1.mp4', true],
  ['/v1/clips/1/download?sig=x', true],
  ['clips/1.mp4', true],
  ['javascript:alert(1)', false],
  [' data:video/mp4;base64,AAAA', false],
  ['file:///etc/passwd', false],
  ['', false],
  [null, false],
])('the address %o is followed: %s', (address, safe) => {
  expect(isSafeAddress(address)).toBe(safe);
});

it.each([
  [{ id: '7', label: 'Front door, Mar 1 10:00' }, 'Front door, Mar 1 10 00.mp4'],
  [{ id: '7', label: 'a/b\\c  d\u0007e' }, 'a b c d e.mp4'],
  [{ id: '7', label: '/:*' }, 'clip-7.mp4'],
  [{ id: '7', label: '' }, 'clip-7.mp4'],
])('file name of %o', (clip, name) => {
  expect(clipFileName(clip)).toBe(name);
});
