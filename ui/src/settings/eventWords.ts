// The words event kinds are called by in destination summaries, and the
// orders they are listed in.
import type { EventType } from '../core/api';

const WORDS: Record<string, string> = {
  person: 'people',
  vehicle: 'vehicles',
  animal: 'animals',
  package: 'packages',
  doorbell: 'doorbell presses',
  motion: 'plain motion',
  object: 'other things',
  camera_offline: 'camera offline',
  camera_online: 'camera back online',
  tamper: 'tampering',
  audio_alarm: 'loud sounds',
  line_cross: 'line crossings',
  io_in: 'alarm inputs',
  bookmark: 'bookmarks',
  talk: 'conversations',
  recording_gap: 'recording stopped',
  recording_resumed: 'recording back',
};

export const RULE_ORDER = ['person', 'vehicle', 'animal', 'package', 'doorbell', 'motion'];
export const SUMMARY_ORDER = [...RULE_ORDER, 'camera_offline', 'tamper', 'audio_alarm', 'recording_gap'];
export const USUAL_SET = ['person', 'vehicle', 'camera_offline', 'tamper', 'audio_alarm', 'recording_gap'];

/** An event kind's word, lower case; the recorder's name for a kind this list lacks. */
export function eventWord(id: string, types: readonly EventType[] = []): string {
  if (Object.hasOwn(WORDS, id)) return WORDS[id];
  const named = types.find((t) => t.id === id)?.display_name;
  return (named || id.replace(/_/g, ' ')).toLowerCase();
}

export const capitalized = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

/** Listed ids in the order's sequence, the rest after them by their words. */
export function sortByOrder(ids: readonly string[], order: readonly string[], types: readonly EventType[] = []): string[] {
  const rank = (id: string) => {
    const at = order.indexOf(id);
    return at < 0 ? order.length : at;
  };
  return [...ids].sort((a, b) => rank(a) - rank(b) || eventWord(a, types).localeCompare(eventWord(b, types)));
}
