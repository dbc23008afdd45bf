import { expect, it } from 'vitest';
import { hostOf, isLoopbackHost, isPrivateHost } from './ClipLinkDialog';

it.each([
  ['https://127.0.0.5:8443/x', 'loopback'],
  ['http://localhost/', 'loopback'],
  ['http://cams.localhost/', 'loopback'],
  ['http://[::1]:80/', 'loopback'],
  ['http://nvr.lan/', 'private'],
  ['http://nvr.home.arpa/', 'private'],
  ['http://172.31.0.4/', 'private'],
  ['http://172.32.0.4/', 'public'],
  ['http://192.168.1.2/', 'private'],
  ['http://[fd12:3456::1]/', 'private'],
  ['http://[fe80::1]/', 'private'],
  ['https://cams.example.com/', 'public'],
  ['not an address', 'public'],
])('%s is %s', (address, kind) => {
  const host = hostOf(address);
  expect(isLoopbackHost(host) ? 'loopback' : isPrivateHost(host) ? 'private' : 'public').toBe(kind);
});
