// The welcome's greeting and the questions it offers, taken from what the
// console already knows about events and cameras.
import type { ConsoleEvent } from '../core/wasm/types';
import type { CameraView } from '../core/state';

export function greeting(hour: number): string {
  if (hour < 5) return 'Good evening';
  if (hour < 12) return 'Good morning';
  if (hour < 18) return 'Good afternoon';
  return 'Good evening';
}

type Camera = Pick<CameraView, 'id' | 'name' | 'status'>;
type Event = Pick<ConsoleEvent, 'camera_id' | 'category' | 'occurred_at_ms' | 'acknowledged'>;

export function welcomeSuggestions(events: readonly Event[], cameras: readonly Camera[], now: Date = new Date()): string[] {
  const name = (id: string) => cameras.find((c) => c.id === id)?.name;
  const out: string[] = [];
  const open = events.find((e) => !e.acknowledged && name(e.camera_id));
  if (open) {
    const six = new Date(now.getFullYear(), now.getMonth(), now.getDate(), 6).getTime();
    const camera = name(open.camera_id);
    out.push(open.occurred_at_ms < six ? `What happened at ${camera} last night?` : `What happened at ${camera} today?`);
  }
  const offline = cameras.find((c) => c.status === 'offline');
  out.push(offline ? `Why is ${offline.name} offline?` : 'Which cameras are recording right now?');
  const bell = events.find((e) => e.category === 'doorbell' && name(e.camera_id));
  if (bell) out.push(`Who came to ${name(bell.camera_id)} today?`);
  out.push('Was anyone outside last night?');
  return [...new Set(out)].slice(0, 4);
}
