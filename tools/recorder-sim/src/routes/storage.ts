// The recorder's disks.
import { ok, type Router } from '../router.js';
import { paged } from './lists.js';

export default function storage(r: Router): void {
  r.get('/v1/storage-volumes', ({ state, req }) => ok(paged(state.volumes, req.query)));
}
