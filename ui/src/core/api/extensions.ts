// Extensions, the smart-home link and the model library.
import { absent, fill, p, type Body, type Done, type Requests } from './request';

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
  cameras: { camera_id?: string; [detail: string]: unknown }[];
  [detail: string]: unknown;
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
    mqttStatus: () => absent(get<unknown>('/v1/integrations/mqtt').then((a) => fill<MqttStatus>(a, { cameras: [] })), null),
    setMqttPassword: async (password: string): Promise<void> => {
      await put('/v1/integrations/mqtt/password', { password });
    },
    testMqtt: () => post<Done>('/v1/integrations/mqtt/test'),
    models: () => list<Model>('/v1/models'),
    installModel: (id: string) => post<Model>(p`/v1/models/${id}/install`),
    removeModel: (id: string) => del(p`/v1/models/${id}`),
  };
}
