// The recorder's extensions, as far as the storage screen asks: whether
// local detection is on.
import { ok, type Router } from '../router.js';
import { items } from './lists.js';

export default function extensions(r: Router): void {
  r.get('/v1/extensions', ({ state }) => ok(items(state.storage.extensions)));
}
