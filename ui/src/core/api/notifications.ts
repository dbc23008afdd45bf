// Notification destinations with their rules, and the daily summary sent to them.
import { answer, bool, count, filled, flag, id, listOr, needed, nullable, num, or, record, str, text } from './decode';
import { p, query, type Body, type Requests } from './request';

export interface DestinationRules {
  editable: boolean;
  /** Made outside the console. */
  custom: boolean;
  all_event_types: boolean;
  event_types: string[];
  camera_ids: string[];
  /** Minutes after midnight in the recorder's time zone; null means none. */
  quiet_hours: { start_minute: number; end_minute: number } | null;
}

export interface NotificationTarget {
  id: string;
  /** "webhook", "email", "ntfy" or "cloud"; another word is sent like a webhook's. */
  kind: string;
  name: string;
  enabled: boolean;
  webhook_url?: string;
  /** The secret itself is never returned. */
  webhook_secret_set?: boolean;
  email_address?: string;
  ntfy_server?: string;
  ntfy_topic?: string;
  ntfy_attach_picture?: boolean;
  /** Absent for a destination without rules. */
  rules?: DestinationRules;
}

/** A destination test's outcome: `status` is what the destination answered, when it answered. */
export interface DestinationTest {
  ok?: boolean;
  error?: string;
  status?: number;
}

export interface DigestSettings {
  /** "HH:MM" in the recorder's time zone. */
  time: string;
  timezone: string;
  destinations: { target_id: string; name: string; kind: string; enabled: boolean; pictures: boolean }[];
  ai_summary: boolean;
  ai_available: boolean;
  last_day: string;
  last_result: '' | 'sent' | 'nothing_to_report' | 'missed' | 'failed';
  next_run_at: string | null;
}

export interface DigestPreview {
  site: string;
  day: string;
  headline: string;
  summary: string;
  totals: { events: number };
  cameras: { camera_id: string; name: string; events: number; alerts: number; went_offline: boolean }[];
  top: {
    event_id: string;
    title: string;
    camera_name: string;
    at: string;
    picture: boolean;
    picture_url?: string;
    score: number | null;
  }[];
  link: string;
}

const quietHours = record<NonNullable<DestinationRules['quiet_hours']>>({ start_minute: count, end_minute: count });

const destinationRules = record<DestinationRules>({
  editable: flag,
  custom: flag,
  all_event_types: flag,
  event_types: listOr(text),
  camera_ids: listOr(text),
  quiet_hours: or(nullable(quietHours), null),
});

export const notificationTarget = record<NotificationTarget>({
  id,
  kind: str,
  name: str,
  enabled: flag,
  webhook_url: text,
  webhook_secret_set: bool,
  email_address: text,
  ntfy_server: text,
  ntfy_topic: text,
  ntfy_attach_picture: bool,
  rules: destinationRules,
});

const destinationTest = record<DestinationTest>({ ok: bool, error: text, status: num });

const LAST_RESULTS = new Set<string>(['', 'sent', 'nothing_to_report', 'missed', 'failed']);

export const digestSettings = record<DigestSettings>({
  time: str,
  timezone: str,
  destinations: listOr(
    record<DigestSettings['destinations'][number]>({ target_id: needed(text, 'target_id'), name: str, kind: str, enabled: flag, pictures: flag }),
  ),
  ai_summary: flag,
  ai_available: flag,
  last_day: str,
  last_result: (x) => (typeof x === 'string' && LAST_RESULTS.has(x) ? (x as DigestSettings['last_result']) : ''),
  next_run_at: or(nullable(text), null),
});

const digestPreview = record<DigestPreview>({
  site: str,
  day: str,
  headline: str,
  summary: str,
  totals: filled(record<DigestPreview['totals']>({ events: count })),
  cameras: listOr(
    record<DigestPreview['cameras'][number]>({ camera_id: str, name: str, events: count, alerts: count, went_offline: flag }),
  ),
  top: listOr(
    record<DigestPreview['top'][number]>({
      event_id: str,
      title: str,
      camera_name: str,
      at: str,
      picture: flag,
      picture_url: text,
      score: or(nullable(num), null),
    }),
  ),
  link: str,
});

const digest = answer(digestSettings, 'the daily summary');
const target = answer(notificationTarget, 'a destination');

export function notificationsApi({ get, post, put, patch, del, list }: Requests) {
  return {
    digest: () => get('/v1/digest', digest),
    saveDigest: (body: Body) => put('/v1/digest', body, digest),
    digestPreview: (day?: string) => get('/v1/digest/preview' + query({ day }), answer(digestPreview, 'a summary preview')),
    sendDigestNow: (targetId: string) => post('/v1/digest/send', { target_id: targetId }),
    notificationTargets: () => list('/v1/notification-targets', notificationTarget, 'destinations'),
    createNotificationTarget: (body: Body) => post('/v1/notification-targets', body, target),
    patchNotificationTarget: (targetId: string, body: Body) => patch(p`/v1/notification-targets/${targetId}`, body, target),
    putDestinationRules: (targetId: string, body: Body) => put(p`/v1/notification-targets/${targetId}/rules`, body, target),
    deleteNotificationTarget: (targetId: string) => del(p`/v1/notification-targets/${targetId}`),
    // No answer, or one of another shape, says nothing about the test: the screen words that itself.
    testNotificationTarget: (targetId: string) =>
      post(p`/v1/notification-targets/${targetId}/test`, undefined, (x) => destinationTest(x) ?? null),
  };
}
