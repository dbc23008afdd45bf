import { describe, expect, it } from 'vitest';
import { talkSupportText } from './talkSupport';

describe('the "Two-way audio" text', () => {
  it.each([
    [{ supported: true, via: 'amcrest' }, 'Yes, through Amcrest API'],
    [{ supported: true, via: 'onvif', detail: 'Speaker on the doorbell' }, 'Yes, through ONVIF. Speaker on the doorbell'],
    [{ supported: true, via: 'sip' }, 'Yes, through sip'],
    [{ supported: true, via: 'constructor' }, 'Yes, through constructor'],
    [{ supported: true }, 'Yes, through the camera'],
    [{ supported: false, detail: 'No speaker' }, 'No. No speaker'],
    [{ supported: false }, 'No'],
    [null, ''],
  ])('%j reads %j', (info, text) => expect(talkSupportText(info)).toBe(text));
});
