// Notification destinations with their rules, and the daily summary sent to them.
import { fill, fillMember, p, query, type Body, type Done, type Requests } from './request';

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
  kind: 'webhook' | 'email' | 'ntfy' | 'cloud';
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

export const digestSettings = (a: unknown): DigestSettings =>
  fill<DigestSettings>(a, { destinations: [], last_day: '', last_result: '', next_run_at: null });

export const notificationTarget = (a: unknown): NotificationTarget =>
  fillMember<NotificationTarget>(fill(a, {}), 'rules', { event_types: [], camera_ids: [], quiet_hours: null });

export function notificationsApi({ get, post, put, patch, del, list }: Requests) {
  return {
    digest: async () => digestSettings(await get('/v1/digest')),
    saveDigest: async (body: Body) => digestSettings(await put('/v1/digest', body)),
    digestPreview: async (day?: string) =>
      fill<DigestPreview>(await get('/v1/digest/preview' + query({ day })), { cameras: [], top: [] }),
    sendDigestNow: (target: string) => post<Done>('/v1/digest/send', { target_id: target }),
    notificationTargets: async () => (await list('/v1/notification-targets')).map(notificationTarget),
    createNotificationTarget: async (body: Body) => notificationTarget(await post('/v1/notification-targets', body)),
    patchNotificationTarget: async (id: string, body: Body) =>
      notificationTarget(await patch(p`/v1/notification-targets/${id}`, body)),
    putDestinationRules: async (id: string, body: Body) =>
      notificationTarget(await put(p`/v1/notification-targets/${id}/rules`, body)),
    deleteNotificationTarget: (id: string) => del(p`/v1/notification-targets/${id}`),
    testNotificationTarget: (id: string) => post<DestinationTest | null>(p`/v1/notification-targets/${id}/test`),
  };
}
