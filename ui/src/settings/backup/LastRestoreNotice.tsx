// How the last settings restore went, shown while it is recent.
import { Notice, dateTimeLabel, dayLabel } from '../../kit';
import type { LastRestore } from '../../core/api';
import { sentence } from './restoreFile';

const RECENT_MS = 2_592_000_000;

export const isRecent = (restore: LastRestore | null | undefined, now: number): restore is LastRestore => {
  const at = restore?.at ? Date.parse(restore.at) : NaN;
  return Number.isFinite(at) && now - at < RECENT_MS;
};

export function LastRestoreNotice({ restore }: { restore: LastRestore }) {
  if (restore.outcome === 'failed') {
    return (
      <Notice tone="danger">
        {sentence(`A restore on ${dateTimeLabel(restore.at)} did not go through and nothing was changed: ${restore.error || 'the recorder gave no reason'}`)}
      </Notice>
    );
  }
  const keptUntil = restore.previous_kept_until ? Date.parse(restore.previous_kept_until) : NaN;
  const kept = restore.previous_kept_until
    ? ` The settings from before are kept in the recorder’s data folder until ${Number.isFinite(keptUntil) ? dayLabel(keptUntil) : '—'}.`
    : '';
  return (
    <>
      <Notice tone="ok">
        Restored on {dateTimeLabel(restore.at)} from a backup of {restore.source?.recorder_name || 'a recorder'} made{' '}
        {dateTimeLabel(restore.source?.created_at)}.{kept}
      </Notice>
      {restore.config_saved === false && (
        <Notice tone="warn">
          This recorder could not save its configuration file, so the camera paths and motion settings from the backup last only until it restarts. Cameras, users and passwords are kept.
        </Notice>
      )}
    </>
  );
}
