import { describe, expect, it } from 'vitest';
import { webLink } from './links';

describe('addresses from the recorder as links', () => {
  it.each([
    ['https://notes.example.net/1.36', 'https://notes.example.net/1.36'],
    ['http://192.0.2.4/notes', 'http://192.0.2.4/notes'],
    ['/v1/snapshots/ev-1.jpg', '/v1/snapshots/ev-1.jpg'],
    ['javascript:alert(1)', undefined],
    ['data:text/html,hi', undefined],
    ['', undefined],
    [undefined, undefined],
  ])('%j becomes %j', (address, expected) => expect(webLink(address)).toBe(expected));
});
