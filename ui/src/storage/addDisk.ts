// The rules of adding a disk: which candidate a typed folder falls under,
// the facts of a test report, and the body of the add request.
import { countText } from '../kit/textLimit';
import { NAME_LIMIT } from '../common/storage/volumes';
import { count, grouped, num } from '../core/storage/counts';
import type { VolumeCandidate, VolumeTest } from '../core/storage/types';

/** The last part of a folder path, or the whole path when that is empty. */
export function defaultDiskName(path: string): string {
  const trimmed = path.replace(/[/\\]+$/, '');
  const last = trimmed.slice(Math.max(trimmed.lastIndexOf('/'), trimmed.lastIndexOf('\\')) + 1);
  return last || path;
}

/** A candidate is pressed when the typed folder is it, or lies inside it. */
export function isCandidatePressed(candidate: string, typed: string): boolean {
  if (typed === candidate) return true;
  const prefix = candidate.endsWith('/') ? candidate : candidate + '/';
  return typed.startsWith(prefix);
}

/** With no candidate, or only overlay ones, the recorder sits in a container. */
export const seemsContained = (candidates: VolumeCandidate[]): boolean =>
  candidates.every((c) => c.fs_type === 'overlay');

export function candidateLine(c: VolumeCandidate, format: (bytes: number) => string): string {
  const parts = [c.fs_type ?? ''];
  if (!c.not_responding && num(c.capacity_bytes) > 0) parts.push(`${format(num(c.free_bytes))} free of ${format(num(c.capacity_bytes))}`);
  return parts.filter(Boolean).join(' · ');
}

// A folder that already holds this many things is reported as "or more".
const MANY_ENTRIES = 50;

export function reportFacts(report: VolumeTest, format: (bytes: number) => string): { label: string; value: string }[] {
  const type = [report.fs_type ?? '', report.network ? 'network share' : '', report.read_only ? 'read only' : ''].filter(Boolean);
  const speed = [
    num(report.write_mbps) ? `Wrote at ${grouped(Math.round(num(report.write_mbps)))} MB/s` : '',
    num(report.read_mbps) ? `read back at ${grouped(Math.round(num(report.read_mbps)))} MB/s` : '',
  ].filter(Boolean);
  const entries = num(report.entries);
  const facts = [
    { label: 'Folder', value: report.path ?? '' },
    { label: 'On', value: report.mount_point ?? '' },
    { label: 'Type', value: type.join(', ') },
    { label: 'Free', value: num(report.capacity_bytes) > 0 ? `${format(num(report.free_bytes))} of ${format(num(report.capacity_bytes))}` : '' },
    { label: 'Speed', value: speed.join(', ') },
    { label: 'Already in it', value: entries <= 0 ? '' : entries >= MANY_ENTRIES ? '50 things or more' : count(entries, 'thing', 'things') },
  ];
  return facts.filter((f) => f.value !== '');
}

export function addNameError(name: string): string | null {
  return countText(name.trim()) > NAME_LIMIT ? 'A name can be at most 80 characters.' : null;
}

export interface AddDiskInput {
  path: string;
  name: string;
  create: boolean;
  report: VolumeTest | null;
  ticked: string[];
  checking: boolean;
}

export function canAddDisk(input: AddDiskInput): boolean {
  const { report } = input;
  if (!report?.ok || input.checking || addNameError(input.name)) return false;
  return report.warnings.every((w) => input.ticked.includes(w.code));
}

/** The add request: the other recorder's folder is taken over only when its warning was ticked. */
export function addDiskBody(input: AddDiskInput): Record<string, unknown> {
  const name = input.name.trim();
  return {
    path: input.path.trim(),
    name: name || undefined,
    create: input.create,
    adopt: input.report?.marker === 'other_recorder' && input.ticked.includes('other_recorder'),
    accept_warnings: input.ticked,
  };
}
