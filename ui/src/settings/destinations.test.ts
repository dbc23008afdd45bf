import { describe, expect, it } from 'vitest';
import type { NotificationTarget } from '../core/api';
import { emailError, madeUpTopic, ntfyServerError, tokenError, topicError, webhookUrlError } from './destinationChecks';
import { addressText, receiveSummary, testFailure } from './destinations';
import { quietHoursError } from './DestinationRulesDialog';
import { digestTimeError, digestZoneText, thresholdError } from './digest';
import { eventWord } from './eventWords';

const target = (fields: Partial<NotificationTarget>): NotificationTarget => ({ id: 't', kind: 'webhook', name: 'T', enabled: true, ...fields });
const rules = (fields: Partial<NonNullable<NotificationTarget['rules']>>) => ({
  editable: true,
  custom: false,
  all_event_types: false,
  event_types: [],
  camera_ids: [],
  quiet_hours: null,
  ...fields,
});

describe('a destination’s address', () => {
  it.each([
    [{ webhook_url: 'https://hooks.example.net/api/x?token=1' }, 'https://hooks.example.net/…'],
    [{ webhook_url: 'https://hooks.example.net?token=1' }, 'https://hooks.example.net/…'],
    [{ webhook_url: 'https://hooks.example.net:8123/' }, 'https://hooks.example.net:8123'],
    [{ webhook_url: 'not a url' }, '—'],
    [{ kind: 'email', email_address: 'a@b.example' }, 'a@b.example'],
    [{ kind: 'email' }, '—'],
    [{ kind: 'cloud' }, 'Everyone who can open this recorder through Torvena'],
    [{ kind: 'ntfy', ntfy_server: '', ntfy_topic: 'barn' }, 'ntfy.sh/barn'],
    [{ kind: 'ntfy', ntfy_server: 'https://push.example.net/ntfy/', ntfy_topic: '' }, 'push.example.net/ntfy'],
    [{ kind: 'ntfy', ntfy_server: 'nonsense', ntfy_topic: 'barn' }, 'barn'],
  ] as [Partial<NotificationTarget>, string][])('%j reads %j', (fields, expected) => {
    expect(addressText(target(fields))).toBe(expected);
  });
});

describe('what a destination receives', () => {
  it.each([
    [{}, rules({ all_event_types: true, camera_ids: ['a'] }), 'Receives: everything · 1 camera', false],
    [{ kind: 'cloud' }, rules({ all_event_types: true }), 'Receives: everything, except plain motion', false],
    [{}, rules({ camera_ids: ['a', 'b'] }), 'Receives nothing yet', true],
    [
      {},
      rules({ event_types: ['tamper', 'person'], quiet_hours: { start_minute: 1320, end_minute: 420 } }),
      'Receives: people, tampering · quiet 22:00–07:00',
      false,
    ],
    [
      {},
      rules({ event_types: ['recording_gap', 'glass_break', 'motion', 'vehicle', 'person', 'camera_offline'] }),
      'Receives: people, vehicles, plain motion, camera offline and 2 more',
      false,
    ],
  ] as [Partial<NotificationTarget>, NotificationTarget['rules'], string, boolean][])('%j %j', (fields, r, text, empty) => {
    expect(receiveSummary(target({ ...fields, rules: r }))).toEqual({ text, empty });
  });

  it('has no summary without rules, and names unknown kinds by the recorder’s name or their id', () => {
    expect(receiveSummary(target({}))).toBeNull();
    expect(eventWord('glass_break', [{ id: 'glass_break', display_name: 'Glass Break' }])).toBe('glass break');
    expect(eventWord('smoke_alarm')).toBe('smoke alarm');
  });

  it.each([
    [{ ok: false, error: 'timed out' }, 'Test failed: timed out'],
    [{ ok: false, status: 502 }, 'Test failed: the destination answered 502'],
    [null, 'Test failed: no reason was given'],
  ])('a failed test %j reads %j', (answer, text) => expect(testFailure(answer)).toBe(text));
});

describe('the destination checks', () => {
  it.each([
    [webhookUrlError, 'https://hooks.example.net/x', null],
    [webhookUrlError, 'http://10.0.0.2:8123/hook', null],
    [webhookUrlError, 'ftp://hooks.example.net', 'Enter a full URL that starts with https://.'],
    [emailError, ' ops@example.net ', null],
    [emailError, 'ops@example', 'Enter an email address.'],
    [emailError, 'ops@.net', 'Enter an email address.'],
    [emailError, 'o ps@example.net', 'Enter an email address.'],
    [emailError, 'a@b@example.net', 'Enter an email address.'],
    [ntfyServerError, 'https://push.example.net', null],
    [ntfyServerError, 'ws://push.example.net', 'The address must start with https:// or http://.'],
    [ntfyServerError, 'https://u:p@push.example.net', 'Leave the user name and password out of the address; use an access token.'],
    [ntfyServerError, 'https://push.example.net/?', 'Leave out anything after ? or #.'],
    [topicError, 'barn_cam-1', null],
    [topicError, 'barn cam', 'Use 1 to 64 letters, digits, - and _.'],
    [topicError, 'x'.repeat(65), 'Use 1 to 64 letters, digits, - and _.'],
    [tokenError, 'tk_abc!~', null],
    [tokenError, 'tk abc', 'Paste the token as it is, without spaces.'],
  ] as [(t: string) => string | null, string, string | null][])('%o(%j)', (check, text, expected) => {
    expect(check(text)).toBe(expected);
  });

  it('makes up topics that pass the topic check', () => {
    for (let i = 0; i < 50; i++) {
      const topic = madeUpTopic();
      expect(topic).toMatch(/^torvena-[a-km-np-z2-9]{10}$/);
      expect(topicError(topic)).toBeNull();
    }
  });

  it.each([
    ['22:00', '07:00', null],
    ['07:00', '07:00', 'Choose two different times.'],
    ['', '07:00', 'Enter both times.'],
    ['24:00', '07:00', 'Enter both times.'],
  ])('quiet hours %s–%s', (from, until, expected) => expect(quietHoursError(from, until)).toBe(expected));
});

describe('the daily summary and recording-stop checks', () => {
  it.each([
    ['08:00', null],
    ['23:59', null],
    ['8:00', 'The time must look like 08:00.'],
    ['24:00', 'The time must look like 08:00.'],
  ])('send time %j', (text, expected) => expect(digestTimeError(text)).toBe(expected));

  it.each([
    ['30', null],
    ['3600', null],
    [' 60 ', null],
    ['29', 'Enter a whole number of seconds from 30 to 3600.'],
    ['3601', 'Enter a whole number of seconds from 30 to 3600.'],
    ['60.5', 'Enter a whole number of seconds from 30 to 3600.'],
  ])('threshold %j', (text, expected) => expect(thresholdError(text)).toBe(expected));

  it('names an empty or "Local" zone as the recorder computer’s own', () => {
    expect(digestZoneText('Local')).toBe('the recorder computer’s own time zone');
    expect(digestZoneText('')).toBe('the recorder computer’s own time zone');
    expect(digestZoneText('America/New_York')).toBe('America/New York');
  });
});
