import { describe, expect, it } from 'vitest';
import { currentSection, startChoice, subRoute } from './routes';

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

describe('currentSection and subRoute', () => {
  it.each([
    ['#/unknown', 'live'],
    ['#/settings/general', 'settings'],
    ['#search?q=x', 'search'],
    ['', 'live'],
  ])('%s is the section %s', (hash, section) => {
    expect(currentSection(hash)).toBe(section);
  });

  it.each([
    ['settings', '#/settings/general?tab=2', ['general'], 'tab=2'],
    ['search', '#search?q=door', [], 'q=door'],
    ['live', '#/settings/general', [], ''],
  ] as const)('%s reads %s', (section, hash, path, query) => {
    const at = subRoute(section, hash);
    expect(at.path).toEqual(path);
    expect(at.query.toString()).toBe(query);
  });
});
