import { describe, expect, it } from 'vitest';
import { startChoice } from './routes';

const TOKEN = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123-_9'; // 43 characters

describe('startChoice', () => {
  it.each([
    ['#/kiosk', { app: 'kiosk' }],
    ['#kiosk', { app: 'kiosk' }],
    ['#kiosk/x', { app: 'kiosk' }],
    ['#/kiosk?screen=2', { app: 'kiosk' }],
    ['#/kiosks', { app: 'console' }],
    ['#/live', { app: 'console' }],
    ['', { app: 'console' }],
    [`#/shared/${TOKEN}`, { app: 'shared', token: TOKEN }],
    [`#shared/${TOKEN}`, { app: 'shared', token: TOKEN }],
    [`#/shared/${TOKEN.slice(1)}`, { app: 'console' }],
    [`#/shared/${TOKEN}a`, { app: 'console' }],
    [`#/shared/${TOKEN.slice(1)}=`, { app: 'console' }],
    [`#/shared/${TOKEN}/`, { app: 'console' }],
  ])('%s starts %o', (hash, expected) => {
    expect(startChoice(hash)).toEqual(expected);
  });
});
