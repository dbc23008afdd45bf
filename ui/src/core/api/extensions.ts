// Extensions, the smart-home link and the model library.
import { answer, bool, dict, filled, flag, id, isObject, list, listOr, num, open, or, raw, record, str, text } from './decode';
import { absent, p, type Body, type Requests } from './request';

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

const propertySchema = record<PropertySchema>({
  type: text,
  title: text,
  description: text,
  format: text,
  enum: list(raw),
  'x-enum-labels': list(text),
  minimum: num,
  maximum: num,
  minLength: num,
  maxLength: num,
  'x-unit': text,
});

/** An extension with the lists and objects the recorder may leave out filled in. */
export const extension = record<Extension>({
  id,
  name: str,
  summary: str,
  section: str,
  enabled: flag,
  settings: or(open, {}),
  settings_schema: record<SettingsSchema>({ properties: or(dict(propertySchema), {}), 'x-order': list(text) }),
  requirements: listOr(record<Extension['requirements'][number]>({ label: str, met: flag, detail: text })),
  status: filled(
    record<Extension['status']>({
      state: or(text, 'off'),
      detail: text,
      metrics: list(record<ExtensionMetric>({ label: str, value: str })),
    }),
  ),
});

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

export const model = record<Model>({
  id,
  name: text,
  summary: text,
  size_bytes: num,
  total_bytes: num,
  done_bytes: num,
  source: text,
  license: text,
  supported: bool,
  state: text,
  error: text,
  used_by: listOr(text),
  kind: text,
});

const mqttStatus = record<MqttStatus>({
  state: text,
  since: text,
  detail: text,
  password_set: bool,
  status_topic: text,
  cameras: listOr(record<MqttStatus['cameras'][number]>({ camera_id: text, name: text, topic: text })),
});

const mqttTest = record<MqttTestResult>({ ok: flag, error: text });

const oneExtension = answer(extension, 'an extension');

export function extensionsApi({ get, post, put, patch, del, list }: Requests) {
  return {
    extensions: () => list('/v1/extensions', extension, 'extensions'),
    patchExtension: (extensionId: string, body: Body) => patch(p`/v1/extensions/${extensionId}`, body, oneExtension),
    /** Null when the recorder has no such integration (a missing endpoint, or an answer that is not a status). */
    mqttStatus: () => absent(get('/v1/integrations/mqtt', (a) => (isObject(a) ? mqttStatus(a)! : null)), null),
    setMqttPassword: async (password: string): Promise<void> => {
      await put('/v1/integrations/mqtt/password', { password });
    },
    // A test answer of another shape says the test did not pass.
    testMqtt: () => post('/v1/integrations/mqtt/test', undefined, filled(mqttTest)),
    models: () => list('/v1/models', model, 'models'),
    installModel: (modelId: string) => post(p`/v1/models/${modelId}/install`, undefined),
    removeModel: (modelId: string) => del(p`/v1/models/${modelId}`),
  };
}
