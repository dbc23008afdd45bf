// The model library's rules: which group a model is listed in, its size and
// download progress as shown, and what removing it does. It does no I/O.
import { checkedAddress } from '../../core/address';
import type { Model } from '../../core/api/extensions';

export interface ModelGroup {
  id: string;
  title: string;
  text: string;
  member: (m: Model) => boolean;
}

const usedBy = (feature: string) => (m: Model) => m.used_by.includes(feature);

export const MODEL_GROUPS: ModelGroup[] = [
  { id: 'local_detection', title: 'Local detection', text: 'Downloaded automatically when you switch Local detection on.', member: usedBy('local_detection') },
  { id: 'speak', title: 'The assistant’s voice', text: 'Lets the assistant speak through a camera.', member: usedBy('speak') },
  {
    id: 'face_recognition',
    title: 'Face recognition',
    text: 'Install to switch face recognition on. Remove to switch it off.',
    member: usedBy('face_recognition'),
  },
  {
    id: 'doorbell_conversation',
    title: 'Doorbell conversations',
    text: 'Install to let the assistant talk with visitors. Remove to switch that off.',
    member: (m) => m.kind === 'speech',
  },
  { id: 'sound_alarms', title: 'Sound alarms', text: 'Downloaded automatically when you switch Sound alarms on.', member: (m) => m.kind === 'sound' },
];

/** The groups that have members, each with its models, and the models of no group. */
export function groupModels(models: Model[]): { groups: { group: ModelGroup; models: Model[] }[]; rest: Model[] } {
  const groups = MODEL_GROUPS.map((group) => ({ group, models: models.filter(group.member) })).filter((g) => g.models.length > 0);
  const rest = models.filter((m) => !MODEL_GROUPS.some((g) => g.member(m)));
  return { groups, rest };
}

/** "{n} MB" in whole decimal megabytes, never below 1. */
export const modelSize = (bytes: number | undefined) => `${Math.max(1, Math.round((bytes ?? 0) / 1_000_000))} MB`;

/** How much of the download is done, from 0 to 1; 0 without a size. */
export function downloadFraction(m: Model): number {
  const size = m.total_bytes || m.size_bytes || 0;
  return size > 0 ? Math.min(1, (m.done_bytes ?? 0) / size) : 0;
}

/** The badge while downloading: with a whole percentage when the size is known. */
export function downloadingText(m: Model): string {
  const size = m.total_bytes || m.size_bytes || 0;
  return size > 0 ? `Downloading ${Math.floor(downloadFraction(m) * 100)} %` : 'Downloading';
}

/** What removing the model does, after "Its files are deleted from this recorder.". */
export function removalEffect(m: Model): string {
  if (m.used_by.includes('face_recognition'))
    return 'Face recognition stops. The people in Memory and their pictures are kept, and are used again when you install it here.';
  if (m.kind === 'speech')
    return 'Doorbell conversations are switched off: the assistant no longer talks with visitors. Installing it here switches them on again.';
  if (m.used_by.includes('speak')) return 'It is downloaded again the next time the assistant speaks.';
  if (m.kind === 'sound') return 'It is downloaded again the next time Sound alarms is switched on, or when you install it here.';
  return 'It is downloaded again the next time local detection is switched on, or when you install it here.';
}

/** The host of an https source, which alone becomes a link; null for anything else. */
export function httpsHost(source: string | undefined): string | null {
  const address = checkedAddress(source, null);
  return address?.startsWith('https:') ? new URL(address).hostname : null;
}
