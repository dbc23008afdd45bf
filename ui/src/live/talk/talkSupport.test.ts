import { describe, expect, it } from 'vitest';
import type { TalkInfo } from '../../core/api';
import { talkSupportText } from './talkSupport';

describe('the "Two-way audio" text', () => {
  it.each<[TalkInfo | null, string]>([
    [{ supported: true, via: 'amcrest' }, 'Yes, through Amcrest API'],
    [{ supported: true, via: 'onvif', detail: 'Speaker on the doorbell' }, 'Yes, through ONVIF. Speaker on the doorbell'],
    [{ supported: true, via: 'sip' }, 'Yes, through sip'],
    [{ supported: true, via: 'constructor' }, 'Yes, through constructor'],
    [{ supported: true, via: '' }, 'Yes, through the camera'],
    [{ supported: false, via: '', detail: 'No speaker' }, 'No. No speaker'],
    [{ supported: false, via: '' }, 'No'],
    [null, ''],
  ])('%j reads %j', (info, text) => expect(talkSupportText(info)).toBe(text));
});
