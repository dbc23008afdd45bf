// The line that says how sending the audit log is going.
import type { ForwardingStatus } from '../core/api';
import { agoLabel, dateTimeLabel } from '../core/time';

export interface DeliveryLine {
  text: string;
  warn: boolean;
}

export function deliveryLine(status: ForwardingStatus | undefined, now: number): DeliveryLine {
  const sentAt = status?.last_sent_at ? Date.parse(status.last_sent_at) : NaN;
  if (status?.last_error) {
    const last = Number.isNaN(sentAt) ? '' : ` Last sent ${agoLabel(sentAt, now)}.`;
    return {
      text: `Not getting through: ${status.last_error}. The recorder keeps trying and sends what was missed when it can.${last}`,
      warn: true,
    };
  }
  if (status?.last_sent_at) {
    const sent = status.sent ?? 0;
    return {
      text: `Up to date as of ${dateTimeLabel(status.last_entry_at)}. ${sent.toLocaleString()} ${sent === 1 ? 'entry' : 'entries'} sent since the recorder started.`,
      warn: false,
    };
  }
  return { text: 'Nothing sent yet. Entries go out as they are written, starting with what the log already holds.', warn: false };
}
