// Extensions, the smart-home link and the model library.
import { absent, fill, isObject, p, type Body, type Done, type Requests } from './request';

export interface PropertySchema {
  type?: string;
  title?: string;
  description?: string;
  format?: string;
  enum?: unknown[];
  'x-enum-labels'?: string[];
  minimum?: number;
  maximum?: number;
  minLength?: number;
  maxLength?: number;
  'x-unit'?: string;
}

export interface Extension {
  id: string;
  name: string;
  summary: string;
  section: string;
  enabled: boolean;
  /** Current values, keyed as the extension's own schema names them. */
  settings: Record<string, unknown>;
  settings_schema?: { properties: Record<string, PropertySchema>; 'x-order'?: string[] };
  requirements: { label: string; met: boolean; detail?: string }[];
  status: { state: 'off' | 'running' | 'needs_setup' | 'error'; detail?: string; metrics?: { label: string; value: string }[] };
}

export interface MqttStatus {
  /** "connected", "connecting", "error", or another state with nothing to say. */
  state?: string;
  /** When the connection was made, while connected. */
  since?: string;
  detail?: string;
  password_set?: boolean;
  /** The recorder's own topic. */
  status_topic?: string;
  cameras: { camera_id?: string; name?: string; topic?: string }[];
}

export interface MqttTestResult {
  ok: boolean;
  error?: string;
}

export interface Model {
  id: string;
  name?: string;
  state?: string;
  size_mb?: number;
}

export function extensionsApi({ get, post, put, patch, del, list }: Requests) {
  return {
    extensions: () => list<Extension>('/v1/extensions'),
    patchExtension: (id: string, body: Body) => patch<Extension>(p`/v1/extensions/${id}`, body),
    /** Null when the recorder has no such integration (a missing endpoint, or an answer that is not a status). */
    mqttStatus: () =>
      absent(
        get<unknown>('/v1/integrations/mqtt').then((a) => (isObject(a) ? fill<MqttStatus>(a, { cameras: [] }) : null)),
        null,
      ),
    setMqttPassword: async (password: string): Promise<void> => {
      await put('/v1/integrations/mqtt/password', { password });
    },
    testMqtt: async (): Promise<MqttTestResult> => {
      const a = fill<MqttTestResult>(await post('/v1/integrations/mqtt/test'), {});
      return { ok: a.ok === true, error: typeof a.error === 'string' ? a.error : undefined };
    },
    models: () => list<Model>('/v1/models'),
    installModel: (id: string) => post<Model>(p`/v1/models/${id}/install`),
    removeModel: (id: string) => del(p`/v1/models/${id}`),
  };
}
