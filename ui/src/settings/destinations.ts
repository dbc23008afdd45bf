// How a destination reads in the list: where it sends and what it receives.
import type { DestinationRules, EventType, NotificationTarget } from '../core/api';
import { SUMMARY_ORDER, eventWord, sortByOrder } from './eventWords';
import { own } from '../core/own';

/** The public ntfy server, the default for a new ntfy destination. */
export const PUBLIC_NTFY_SERVER = 'https://ntfy.sh';

export const KIND_NAMES: Record<string, string> = {
  email: 'Email',
  cloud: 'Phones and browsers',
  ntfy: 'ntfy',
  webhook: 'Webhook',
};

export const kindName = (kind: string) => own(KIND_NAMES, kind) ?? kind;

const pad = (n: number) => String(n).padStart(2, '0');
/** Minutes after midnight as HH:MM. */
export const clockText = (minutes: number) => `${pad(Math.floor(minutes / 60) % 24)}:${pad(minutes % 60)}`;

/** Where a destination sends, short enough for a row; a webhook's path stays hidden. */
export function addressText(target: NotificationTarget): string {
  switch (target.kind) {
    case 'email':
      return target.email_address || '—';
    case 'cloud':
      return 'Everyone who can open this recorder through Torvena';
    case 'ntfy': {
      const topic = target.ntfy_topic ?? '';
      try {
        const url = new URL(target.ntfy_server || PUBLIC_NTFY_SERVER);
        const base = (url.host + url.pathname).replace(/\/+$/, '');
        return topic ? `${base}/${topic}` : base;
      } catch {
        return topic || '—';
      }
    }
    default:
      try {
        const url = new URL(target.webhook_url ?? '');
        if (url.origin === 'null') return '—';
        return url.origin + ((url.pathname !== '/' && url.pathname !== '') || url.search ? '/…' : '');
      } catch {
        return '—';
      }
  }
}

export interface ReceiveSummary {
  text: string;
  /** Nothing is chosen, so nothing reaches the destination. */
  empty: boolean;
}

/** What a destination receives, for its row; null for one without rules. */
export function receiveSummary(target: NotificationTarget, types: readonly EventType[] = []): ReceiveSummary | null {
  const rules = target.rules;
  if (!rules) return null;
  const extras = ruleExtras(rules).map((extra) => ` · ${extra}`).join('');
  if (rules.all_event_types) {
    return { text: `Receives: everything${target.kind === 'cloud' ? ', except plain motion' : ''}${extras}`, empty: false };
  }
  const ids = rules.event_types ?? [];
  if (ids.length === 0) return { text: 'Receives nothing yet', empty: true };
  const words = sortByOrder(ids, SUMMARY_ORDER, types).map((id) => eventWord(id, types));
  const listed = words.length > 5 ? `${words.slice(0, 4).join(', ')} and ${words.length - 4} more` : words.join(', ');
  return { text: `Receives: ${listed}${extras}`, empty: false };
}

function ruleExtras(rules: DestinationRules): string[] {
  const extras: string[] = [];
  const cameras = rules.camera_ids?.length ?? 0;
  if (cameras > 0) extras.push(cameras === 1 ? '1 camera' : `${cameras} cameras`);
  if (rules.quiet_hours) extras.push(`quiet ${clockText(rules.quiet_hours.start_minute)}–${clockText(rules.quiet_hours.end_minute)}`);
  return extras;
}

/** The text of a failed destination test. */
export function testFailure(answer: { error?: string; status?: number } | null | undefined): string {
  const reason = answer?.error || (answer?.status ? `the destination answered ${answer.status}` : 'no reason was given');
  return `Test failed: ${reason}`;
}
