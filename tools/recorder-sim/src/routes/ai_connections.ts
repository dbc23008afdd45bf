// The assistant's connections to model providers, its voice, and the model
// library. API keys are kept only as their last four characters. Installs
// move on through the "models" machine (half the bytes per step, then
// installed; `{fail: true}` fails them), and `POST /__sim/models {library}`
// makes the library answer 404 or 503 (0 or null: answer again).
import type { Json } from '../http.js';
import { failure, ok, type Router } from '../router.js';
import { items } from './lists.js';

const MANAGE = 'system.settings.write';

interface Provider {
  id: string;
  name: string;
  hint: string;
  needs_address: boolean;
  address_example?: string;
  key_optional: boolean;
  models: { id: string; display_name: string }[];
}

const PROVIDERS: Provider[] = [
  {
    id: 'cloud',
    name: 'Cloud models',
    hint: 'Find the key in your account’s settings.',
    needs_address: false,
    key_optional: false,
    models: [
      { id: 'fast-1', display_name: 'Fast' },
      { id: 'deep-2', display_name: 'Thorough' },
    ],
  },
  {
    id: 'local',
    name: 'Local server',
    hint: 'A model server on your own network.',
    needs_address: true,
    address_example: 'http://192.168.1.20:11434',
    key_optional: true,
    models: [],
  },
];

interface Connection {
  id: string;
  provider: string;
  name: string;
  key_last4: string;
  local: boolean;
  default_model: string;
}

interface Voice {
  service: string;
  key_last4?: string;
  voice_id?: string;
  voice_name?: string;
}

const VOICES = [
  { id: 'v-aria', name: 'Aria', about: 'calm and warm' },
  { id: 'v-bram', name: 'Bram', about: '' },
];

export interface SimModel {
  id: string;
  name: string;
  summary: string;
  size_bytes: number;
  total_bytes?: number;
  done_bytes?: number;
  source: string;
  license?: string;
  supported: boolean;
  state: string;
  error?: string;
  used_by: string[];
  kind: string;
}

function seedModels(): SimModel[] {
  const model = (fields: Partial<SimModel> & Pick<SimModel, 'id' | 'name' | 'size_bytes'>): SimModel => ({
    summary: '',
    source: 'https://models.example.org/' + fields.id,
    supported: true,
    state: 'available',
    used_by: [],
    kind: 'vision',
    ...fields,
  });
  return [
    model({ id: 'detector-small', name: 'Object detector', summary: 'People, vehicles and animals.', size_bytes: 12_400_000, license: 'Apache-2.0', state: 'installed', used_by: ['local_detection'] }),
    model({ id: 'detector-gpu', name: 'Object detector (graphics card)', size_bytes: 48_000_000, supported: false, used_by: ['local_detection'] }),
    model({ id: 'faces', name: 'Faces', summary: 'Tells the people in Memory apart.', size_bytes: 95_000_000, license: 'MIT', used_by: ['face_recognition'] }),
    model({ id: 'voice-basic', name: 'Built-in voice', size_bytes: 450_000, source: 'bundled with the recorder', used_by: ['speak'], kind: 'voice' }),
    model({ id: 'listener', name: 'Speech listener', summary: 'Turns a visitor’s words into text.', size_bytes: 2_600_000_000, kind: 'speech' }),
    model({ id: 'sounds', name: 'Sound classifier', size_bytes: 3_100_000, kind: 'sound', state: 'failed', error: 'The download was cut off.' }),
  ];
}

let connections: Connection[] = [];

/** The first AI connection, which an assistant switched on uses. */
export const firstAIConnection = (): Connection | undefined => connections[0];

const last4 = (key: string) => key.slice(-4);
const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '');

export default function aiConnections(r: Router): void {
  let next = 1;
  let voice: Voice = { service: 'builtin' };
  let models = seedModels();
  let library = 0;
  const reset = () => {
    connections = [];
    next = 1;
    voice = { service: 'builtin' };
    models = seedModels();
    library = 0;
  };
  r.onReset(reset);

  r.get('/v1/ai/providers', () => ok(items(PROVIDERS.map(({ models: _models, ...p }) => p))));
  r.get('/v1/ai/connections', () => ok(items(connections)));
  r.post(
    '/v1/ai/connections',
    ({ body }) => {
      const provider = PROVIDERS.find((p) => p.id === body?.provider);
      if (!provider) return failure(400, 'unknown provider');
      const key = text(body?.api_key);
      const address = text(body?.base_url);
      if (!key && !provider.key_optional) return failure(400, 'an API key is required');
      if (key === 'bad-key') return failure(400, 'the provider refused this key');
      if (provider.needs_address && !/^https?:\/\/\S+$/.test(address)) return failure(400, 'the address must start with http:// or https://');
      const connection: Connection = {
        id: `conn-${next++}`,
        provider: provider.id,
        name: provider.name,
        key_last4: key ? last4(key) : '',
        local: provider.needs_address,
        default_model: provider.models[0]?.id ?? '',
      };
      connections.push(connection);
      return ok(connection);
    },
    MANAGE,
  );
  r.patch(
    '/v1/ai/connections/:id',
    ({ params, body }) => {
      const connection = connections.find((c) => c.id === params.id);
      if (!connection) return failure(404, 'no such connection');
      const key = text(body?.api_key);
      if (!key) return failure(400, 'an API key is required');
      if (key === 'bad-key') return failure(400, 'the provider refused this key');
      connection.key_last4 = last4(key);
      return ok(connection);
    },
    MANAGE,
  );
  r.delete(
    '/v1/ai/connections/:id',
    ({ params }) => {
      if (!connections.some((c) => c.id === params.id)) return failure(404, 'no such connection');
      connections = connections.filter((c) => c.id !== params.id);
      return ok({});
    },
    MANAGE,
  );
  r.get('/v1/ai/connections/:id/models', ({ params }) => {
    const connection = connections.find((c) => c.id === params.id);
    if (!connection) return failure(404, 'no such connection');
    return ok(items(PROVIDERS.find((p) => p.id === connection.provider)?.models ?? []));
  });

  r.get('/v1/ai/voice', () => ok(voice));
  r.put(
    '/v1/ai/voice/elevenlabs',
    ({ body }) => {
      if (body?.api_key !== undefined) {
        const key = text(body.api_key);
        if (!key || key === 'bad-key') return failure(400, 'the voice service refused this key');
        const chosen = voice.service === 'elevenlabs' ? voice : { voice_id: VOICES[0].id, voice_name: VOICES[0].name };
        voice = { ...chosen, service: 'elevenlabs', key_last4: last4(key) };
        return ok(voice);
      }
      const choice = VOICES.find((v) => v.id === body?.voice_id);
      if (voice.service !== 'elevenlabs') return failure(409, 'the voice service is not connected');
      if (!choice) return failure(400, 'no such voice');
      voice = { ...voice, voice_id: choice.id, voice_name: choice.name };
      return ok(voice);
    },
    MANAGE,
  );
  r.delete(
    '/v1/ai/voice/elevenlabs',
    () => {
      voice = { service: 'builtin' };
      return ok({});
    },
    MANAGE,
  );
  r.get('/v1/ai/voice/elevenlabs/voices', () =>
    voice.service === 'elevenlabs' ? ok(items(VOICES)) : failure(409, 'the voice service is not connected'),
  );

  const libraryRefusal = () => (library === 404 ? failure(404, 'no model library') : library === 503 ? failure(503, 'the model library is starting') : null);
  r.get('/v1/models', () => libraryRefusal() ?? ok(items(models)));
  r.post(
    '/v1/models/:id/install',
    ({ params }) => {
      const model = models.find((m) => m.id === params.id);
      if (!model) return failure(404, 'no such model');
      if (!model.supported) return failure(409, 'this model does not run on this recorder');
      if (model.state === 'installed' || model.state === 'installing') return ok(model);
      Object.assign(model, { state: 'installing', total_bytes: model.size_bytes, done_bytes: 0, error: undefined });
      return ok(model);
    },
    MANAGE,
  );
  r.delete(
    '/v1/models/:id',
    ({ params }) => {
      const model = models.find((m) => m.id === params.id);
      if (!model) return failure(404, 'no such model');
      Object.assign(model, { state: 'available', done_bytes: 0, total_bytes: undefined });
      return ok(model);
    },
    MANAGE,
  );
  r.machine('models', (_state, body: Json) => {
    for (const model of models.filter((m) => m.state === 'installing')) {
      const total = model.total_bytes ?? model.size_bytes;
      if (body.fail) Object.assign(model, { state: 'failed', error: 'The download was cut off.' });
      else if ((model.done_bytes ?? 0) + total / 2 >= total) Object.assign(model, { state: 'installed', done_bytes: total });
      else model.done_bytes = (model.done_bytes ?? 0) + total / 2;
    }
    return items(models);
  });
  r.control('POST', '/__sim/models', ({ body }) => {
    library = Number(body?.library) || 0;
    return ok({ library });
  });
}
