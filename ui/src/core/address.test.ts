import { describe, expect, it } from 'vitest';
import { checkedAddress, checkedPicture, objectAddress, releaseObjectAddress } from './address';

const PAGE = 'https://nvr.example:9997/#/search';

describe('checkedAddress', () => {
  it.each([
    // Characters the parser drops can't hide a scheme, nor can case or blanks.
    ['\u0001javascript:alert(1)', undefined],
    ['java\tscript:alert(1)', undefined],
    ['java\nscript:alert(1)', undefined],
    [' JAVASCRIPT:alert(1)', undefined],
    ['\u0000 javascript:alert(1)', undefined],
    ['data:text/html,<script>alert(1)</script>', undefined],
    ['vbscript:msgbox(1)', undefined],
    ['file:///etc/passwd', undefined],
    ['blob:https://nvr.example:9997/0b6d1e52-0000-4000-8000-000000000000', undefined],
    ['', undefined],
    ['\u0001 \t', undefined],
    [null, undefined],
    [42, undefined],
    // A user name or password in an address is refused: it would be shown and sent.
    ['http://user:pass@nvr.example/x', undefined],
    ['https://@nvr.example/x', 'https://nvr.example/x'],
    // Relative addresses are read against the page, as the browser does.
    ['/v1/clips/1/download?sig=a', 'https://nvr.example:9997/v1/clips/1/download?sig=a'],
    ['clips/1.mp4', 'https://nvr.example:9997/clips/1.mp4'],
    ['//other.example/x', 'https://other.example/x'],
    ['  HTTPS://NVR.example/a b  ', 'https://nvr.example/a%20b'],
    ['http://[2001:db8::1]:8080/x', 'http://[2001:db8::1]:8080/x'],
    ['https://bücher.example/clip', 'https://xn--bcher-kva.example/clip'],
  ])('%j gives %j', (address, expected) => {
    expect(checkedAddress(address, PAGE)).toBe(expected);
  });

  it('takes only whole addresses without a page', () => {
    expect(checkedAddress('/v1/x', null)).toBeUndefined();
    expect(checkedAddress('//other.example/x', null)).toBeUndefined();
    expect(checkedAddress('https://other.example/x', null)).toBe('https://other.example/x');
  });

  it('takes an object address while this page holds it', () => {
    const address = objectAddress(new Blob(['x']));
    expect(checkedAddress(address, PAGE)).toBe(address);
    releaseObjectAddress(address);
    expect(checkedAddress(address, PAGE)).toBeUndefined();
  });
});

describe('checkedPicture', () => {
  it.each([
    ['data:image/jpeg;base64,/9j/4AAQ', 'data:image/jpeg;base64,/9j/4AAQ'],
    ['data:image/png;base64,iVBORw0K', 'data:image/png;base64,iVBORw0K'],
    ['data:image/svg+xml;base64,PHN2Zz4=', undefined],
    ['data:image/jpeg,<svg onload=alert(1)>', undefined],
    [' data:image/jpeg;base64,AAAA', undefined],
    ['https://nvr.example/still.jpg', 'https://nvr.example/still.jpg'],
    ['javascript:alert(1)', undefined],
  ])('%j gives %j', (address, expected) => {
    expect(checkedPicture(address, PAGE)).toBe(expected);
  });
});
