// Extensions, the smart-home link and the model library.
import { absent, fill, isObject, p, type Body, type Requests } from './request';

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

export interface SettingsSchema {
  properties: Record<string, PropertySchema>;
  /** The order of the fields; without it, the properties' own. */
  'x-order'?: string[];
}

export interface ExtensionMetric {
  label: string;
  value: string;
}

export interface Extension {
  id: string;
  name: string;
  summary: string;
  section: string;
  enabled: boolean;
  /** Current values, keyed as the extension's own schema names them. */
  settings: Record<string, unknown>;
  settings_schema?: SettingsSchema;
  requirements: { label: string; met: boolean; detail?: string }[];
  /** `state` is "off", "running", "needs_setup" or "error"; anything else reads as off. */
  status: { state: string; detail?: string; metrics?: ExtensionMetric[] };
}

/** An extension with the lists and objects the recorder may leave out filled in. */
export const extension = (a: unknown): Extension => {
  const out = fill<Extension>(a, { settings: {}, requirements: [], status: { state: 'off' } });
  out.status = fill<Extension['status']>(out.status, { state: 'off' });
  return out;
};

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
  summary?: string;
  size_bytes?: number;
  total_bytes?: number;
  done_bytes?: number;
  /** Where it is downloaded from: an address, or a plain text. */
  source?: string;
  license?: string;
  /** False: it does not run on this recorder. */
  supported?: boolean;
  /** "available", "installing", "installed" or "failed". */
  state?: string;
  error?: string;
  /** The features that use it. */
  used_by: string[];
  /** For example "speech" or "sound". */
  kind?: string;
}

export const model = (a: unknown): Model => fill<Model>(a, { used_by: [] });

export function extensionsApi({ get, post, put, patch, del, list }: Requests) {
  return {
    extensions: async () => (await list<unknown>('/v1/extensions')).map(extension),
    patchExtension: async (id: string, body: Body) => extension(await patch(p`/v1/extensions/${id}`, body)),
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
    models: async () => (await list<unknown>('/v1/models')).map(model),
    installModel: async (id: string) => model(await post(p`/v1/models/${id}/install`)),
    removeModel: (id: string) => del(p`/v1/models/${id}`),
  };
}
