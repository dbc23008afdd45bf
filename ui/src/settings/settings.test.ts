import { describe, expect, it } from 'vitest';
import { addressError } from './address';
import { recorderChanges } from './changes';
import { offlinePasswordProblems } from './offlinePassword';
import { initialSection } from './sections';
import { zoneOptions } from './timeZones';

const AFTER = 'Enter only the address and port, with nothing after them.';

describe('the recorder address', () => {
  it.each([
    ['', null],
    ['  ', null],
    ['https://nvr.example.net:9997', null],
    ['https://nvr.example.net:9997/', null],
    ['http://192.0.2.4:9997//', null],
    ['nvr.example.net', /^Enter an address that starts with http:\/\/ or https:\/\//],
    ['ftp://nvr.example.net', 'The address must start with http:// or https://.'],
    ['https://user:pw@nvr.example.net', 'Leave the user name and password out of the address.'],
    ['https://nvr.example.net:9997/console', AFTER],
    ['https://nvr.example.net:9997?', AFTER],
    ['https://nvr.example.net:9997#', AFTER],
    ['https://nvr.example.net:9997/?', AFTER],
    ['https://nvr.example.net?a=1', AFTER],
    // Read on the text as typed: the parser would make these a bare address.
    ['https://rec.example.net:9997/.', AFTER],
    ['https://rec.example.net:9997/..', AFTER],
    ['https://rec.example.net:9997\\', AFTER],
    ['https://@rec.example.net', 'Leave the user name and password out of the address.'],
    ['https://a@b@rec.example.net', 'Leave the user name and password out of the address.'],
    ['https:///rec.example.net', 'The address needs a host name or an IP address.'],
    ['https:/rec.example.net', /^Enter an address that starts with/],
    ['https:\\\\rec.example.net', /^Enter an address that starts with/],
    ['\u0001https://rec.example.net', /^Enter an address that starts with/],
    ['https://rec.exa\tmple.net', /^Enter an address that starts with/],
    ['http://[2001:db8::1]:9997', null],
  ])('%j gives %j', (text, expected) => {
    const message = addressError(text);
    if (expected instanceof RegExp) expect(message).toMatch(expected);
    else expect(message).toBe(expected);
  });

  it('sends only changed keys, the address trimmed and without its trailing "/"', () => {
    const stored = { site_name: 'Home', external_url: 'https://a.example.net:9997' };
    expect(recorderChanges(stored, { site_name: ' Home ', external_url: ' https://b.example.net:9997/ ' })).toEqual({
      external_url: 'https://b.example.net:9997',
    });
    expect(recorderChanges(stored, { external_url: '' })).toEqual({ external_url: '' });
    // Saved as the browser writes it, so what is stored is what links use.
    expect(recorderChanges(stored, { external_url: 'HTTPS://Rec.Example.NET:443/' })).toEqual({ external_url: 'https://rec.example.net' });
    expect(recorderChanges(stored, { external_url: 'https://A.example.net:9997' })).toEqual({});
    expect(recorderChanges({}, { site_name: '' })).toEqual({});
  });
});

describe('the section that opens', () => {
  const all = ['general', 'signin', 'network', 'updates', 'backup', 'about'];
  it.each([
    ['#/settings/network', 'about', all, 'network'],
    ['#settings/updates?x=1', null, all, 'updates'],
    ['#/settings/nonsense', 'about', all, 'about'],
    ['#/live', 'signin', all, 'signin'],
    ['#/live', 'bogus', all, 'general'],
    ['#/settings', null, all, 'general'],
    // Stored by someone who could see it; this user cannot.
    ['#/settings', 'backup', ['general', 'signin', 'about'], 'general'],
  ])('%s with %j stored opens %s', (hash, stored, shown, expected) => {
    expect(initialSection(hash, stored, shown)).toBe(expected);
  });
});

describe('the time-zone picker', () => {
  const zones = ['America/New_York', 'Europe/Paris'];
  it('offers "Not set" for no value and keeps a stored zone the browser lacks', () => {
    expect(zoneOptions(zones, '')[0]).toEqual({ value: '', label: 'Not set' });
    expect(zoneOptions(zones, 'Mars/Olympus_Mons')[0]).toEqual({ value: 'Mars/Olympus_Mons', label: 'Mars/Olympus Mons' });
    expect(zoneOptions(zones, 'Europe/Paris').map((o) => o.label)).toEqual(['America/New York', 'Europe/Paris']);
  });
});

describe('the offline password', () => {
  it.each([
    ['1234567', '1234567', false, 'Use at least 8 characters.', null],
    ['aaaaaaaa', 'aaaaaaaa', true, null, null],
    ['aaaaaaaa', 'aaaaaaab', false, null, 'The passwords do not match.'],
    ['', '', false, null, null],
  ])('%j / %j', (password, confirm, ready, passwordMessage, confirmMessage) => {
    expect(offlinePasswordProblems(password, confirm)).toEqual({ ready, password: passwordMessage, confirm: confirmMessage });
  });
});
