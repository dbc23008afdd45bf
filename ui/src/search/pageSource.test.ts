import { describe, expect, it } from 'vitest';
import { pageSource } from './pageSource';

describe('pageSource', () => {
  it.each([
    ['/v1/media/snapshots/1?t=2', '/v1/media/snapshots/1?t=2'],
    ['https://cdn.example/p.jpg', 'https://cdn.example/p.jpg'],
    ['HTTP://cdn.example/p.jpg', 'HTTP://cdn.example/p.jpg'],
    ['snap.jpg', 'snap.jpg'],
    ['javascript:alert(1)', ''],
    [' java\tscript:alert(1)', ''],
    ['\x01data:image/png;base64,AAAA', ''],
    ['file:///etc/passwd', ''],
    [null, ''],
  ])('%j gives %j', (address, source) => expect(pageSource(address)).toBe(source));
});
