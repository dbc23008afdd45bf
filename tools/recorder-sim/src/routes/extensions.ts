// The recorder's extensions: switched on and off and set up by the console.
// One that still misses a needed setting stays "needs_setup" until a PATCH
// fills it in, and then runs. The assistant switches on only with an AI
// connection.
import { seedExtensions, type SimExtension } from '../fixtures/extensions.js';
import type { Json } from '../http.js';
import { failure, ok, type Router } from '../router.js';
import { firstAIConnection } from './ai_connections.js';
import { items } from './lists.js';

const MANAGE = 'system.settings.write';

// What the recorder answers: everything but the simulator's own bookkeeping.
const wire = ({ needs: _needs, ...ext }: SimExtension) => ext;

const blank = (value: unknown) => value === undefined || value === null || String(value).trim() === '';

function settle(ext: SimExtension): void {
  if (!ext.enabled) {
    ext.status = { state: 'off' };
    return;
  }
  const missing = ext.needs.find((key) => blank(ext.settings[key]));
  if (missing) {
    const title = ext.settings_schema?.properties[missing]?.title ?? missing;
    ext.status = { state: 'needs_setup', detail: `Enter “${title}” and save.` };
    return;
  }
  ext.status = { state: 'running', metrics: [{ label: 'Running since', value: 'just now' }] };
}

/** The recorder's sentence when `value` does not fit its property, or null. */
function refusal(ext: SimExtension, key: string, value: unknown): string | null {
  const schema = ext.settings_schema?.properties[key];
  if (!schema) return `${key} is not a setting of ${ext.id}`;
  switch (schema.type) {
    case 'boolean':
      return typeof value === 'boolean' ? null : `${key} must be true or false`;
    case 'integer':
    case 'number': {
      if (typeof value !== 'number' || !Number.isFinite(value)) return `${key} must be a number`;
      if (schema.type === 'integer' && !Number.isInteger(value)) return `${key} must be a whole number`;
      if ((schema.minimum !== undefined && value < schema.minimum) || (schema.maximum !== undefined && value > schema.maximum))
        return `${key} is out of range`;
      return null;
    }
    default:
      if (typeof value !== 'string') return `${key} must be a text`;
      if (schema.maxLength !== undefined && value.length > schema.maxLength) return `${key} is too long`;
      if (schema.enum && !schema.enum.includes(value)) return `${key} must be one of ${schema.enum.join(', ')}`;
      return null;
  }
}

export default function extensions(r: Router): void {
  let list = seedExtensions();
  r.onReset(() => (list = seedExtensions()));

  r.get('/v1/extensions', () => ok(items(list.map(wire))));

  r.patch(
    '/v1/extensions/:id',
    ({ params, body }) => {
      const ext = list.find((x) => x.id === params.id);
      if (!ext) return failure(404, 'no such extension');
      if (body?.settings !== undefined) {
        const settings = body.settings as Json;
        if (typeof settings !== 'object' || settings === null || Array.isArray(settings)) return failure(400, 'settings must be an object');
        for (const [key, value] of Object.entries(settings)) {
          const why = refusal(ext, key, value);
          if (why) return failure(400, why);
        }
        Object.assign(ext.settings, settings);
      }
      if (body?.enabled !== undefined) {
        if (typeof body.enabled !== 'boolean') return failure(400, 'enabled must be true or false');
        if (body.enabled && ext.id === 'ai_assistant') {
          const connection = firstAIConnection();
          if (!connection) return failure(409, 'connect the assistant to a model provider first');
          if (blank(ext.settings.connection_id)) ext.settings.connection_id = connection.id;
        }
        ext.enabled = body.enabled;
      }
      if (ext.id === 'ai_assistant') ext.requirements = [{ label: 'A connection to a model provider', met: !!firstAIConnection() }];
      settle(ext);
      return ok(wire(ext));
    },
    MANAGE,
  );
}
