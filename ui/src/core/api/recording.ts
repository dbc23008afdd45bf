// Recording policies: how and how long each camera records.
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

export function recordingApi({ post, patch, del, list }: Requests) {
  return {
    policies: () => list<RecordingPolicy>('/v1/recording-policies?items_per_page=200'),
    createPolicy: (body: Body) => post<RecordingPolicy>('/v1/recording-policies', body),
    patchPolicy: (id: string, body: Body) => patch<RecordingPolicy>(p`/v1/recording-policies/${id}`, body),
    deletePolicy: (id: string) => del(p`/v1/recording-policies/${id}`),
  };
}
