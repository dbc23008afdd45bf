// The camera list's search and grouping. Pure.
import type { CameraView } from '../../core/state';

export interface CameraGroup {
  name: string;
  cameras: CameraView[];
}

type Searchable = Pick<CameraView, 'name' | 'host' | 'model' | 'group'>;

/** Whether `cam` matches the search text: its name, host, model and group, in lower case, contain it. */
export function matchesSearch(cam: Searchable, search: string): boolean {
  const wanted = search.trim().toLowerCase();
  return [cam.name, cam.host, cam.model, cam.group].join(' ').toLowerCase().includes(wanted);
}

const byName = new Intl.Collator('en-US', { numeric: true });

/** The matching cameras by group, groups by name, cameras in the order given. */
export function groupCameras(cameras: readonly CameraView[], search: string): CameraGroup[] {
  const groups = new Map<string, CameraView[]>();
  for (const cam of cameras) {
    if (!matchesSearch(cam, search)) continue;
    const list = groups.get(cam.group);
    if (list) list.push(cam);
    else groups.set(cam.group, [cam]);
  }
  return [...groups].map(([name, list]) => ({ name, cameras: list })).sort((a, b) => byName.compare(a.name, b.name));
}
