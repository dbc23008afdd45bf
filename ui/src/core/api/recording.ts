// Recording policies: how and how long each camera records.
import { answer, count, flag, id, listOr, nullable, num, record, str, text } from './decode';
import { p, type Body, type Requests } from './request';

export interface RecordingPolicy {
  id: string;
  name: string;
  mode: string;
  enabled: boolean;
  /** How long recordings are kept, in nanoseconds. */
  retention_duration?: number;
  /** Absent or null for full quality. */
  event_quality?: { event_types: string[]; before_seconds: number; after_seconds: number } | null;
}

export const recordingPolicy = record<RecordingPolicy>({
  id,
  name: str,
  mode: str,
  enabled: flag,
  retention_duration: num,
  event_quality: nullable(
    record<NonNullable<RecordingPolicy['event_quality']>>({ event_types: listOr(text), before_seconds: count, after_seconds: count }),
  ),
});

const policy = answer(recordingPolicy, 'a recording rule');

export function recordingApi({ post, patch, del, list }: Requests) {
  return {
    policies: () => list('/v1/recording-policies?items_per_page=200', recordingPolicy, 'recording rules'),
    createPolicy: (body: Body) => post('/v1/recording-policies', body, policy),
    patchPolicy: (policyId: string, body: Body) => patch(p`/v1/recording-policies/${policyId}`, body, policy),
    deletePolicy: (policyId: string) => del(p`/v1/recording-policies/${policyId}`),
  };
}
