// The camera clock and firmware panel's words: how far the clock is off,
// how it keeps time, why the recorder does not keep it in step, a firmware
// file that can't be sent, and how an update ended.
import type { CameraUpkeep, FirmwareJob } from '../core/api';

const unit = (n: number, one: string) => `${n} ${one}${n === 1 ? '' : 's'}`;

/** A drift as words: seconds under 2 minutes, minutes under 2 hours, hours under 2 days, else days. */
export function driftWords(seconds: number): string {
  const s = Math.abs(seconds);
  if (s < 120) return unit(Math.round(s), 'second');
  if (s < 7_200) return unit(Math.round(s / 60), 'minute');
  if (s < 172_800) return unit(Math.round(s / 3_600), 'hour');
  return unit(Math.round(s / 86_400), 'day');
}

const side = (seconds: number) => (seconds < 0 ? 'behind' : 'ahead');

/** The "Camera clock" row. */
export function clockReading(drift: number | undefined): string {
  if (drift == null) return 'Unknown';
  if (Math.abs(drift) < 1) return 'In step with the recorder';
  return `${driftWords(drift)} ${drift < 0 ? 'behind the recorder' : 'ahead of the recorder'}`;
}

type Clock = CameraUpkeep['clock'];

export function keepsTimeBy(clock: Clock): string {
  if (clock.mode === 'ntp') {
    if (clock.ntp_from_dhcp) return 'A time server from the network';
    const servers = clock.ntp_servers ?? [];
    return servers.length > 0 ? `Time server ${servers.join(', ')}` : 'A time server';
  }
  if (clock.auto_sync_active) return 'The recorder sets it';
  if (autoSyncReason(clock) === 'paused') return 'The recorder, paused for a day';
  return 'Nothing: it was set once and left';
}

export function autoSyncReason(clock: Clock): string | null {
  if (clock.auto_sync_active) return null;
  return clock.auto_sync_off || 'setting_off';
}

const REASONS: Record<string, string> = {
  setting_off: 'Turned off for all cameras in Settings.',
  camera_disabled: 'Not while the camera is disabled.',
  paused: 'Paused for a day after the camera ignored a new time.',
  other_camera_off: 'Another camera on the same device has this turned off, and the device has one clock.',
  no_sign_in: 'Not now: the recorder has no sign-in stored for this camera, so it cannot set the clock.',
};

/** Why the switched-on keep-in-step does nothing, or null. */
export function autoSyncNote(clock: Clock): string | null {
  if (!clock.auto_sync || clock.mode !== 'manual') return null;
  const reason = autoSyncReason(clock);
  return (reason && Object.hasOwn(REASONS, reason) && REASONS[reason]) || null;
}

export function clockWarning(clock: Clock): string | null {
  if (!clock.warning || clock.drift_seconds == null) return null;
  const off = `${driftWords(clock.drift_seconds)} ${side(clock.drift_seconds)}`;
  return clock.mode === 'ntp'
    ? `This camera is set to keep time from a time server, but its clock is ${off}. The time server may be out of its reach.`
    : `This camera's clock is ${off}. Events it reports are placed at the wrong moment in the footage.`;
}

/** A recorder's lower-case reason as a sentence. */
export function sentence(text: string): string {
  const t = text.trim();
  if (!t) return t;
  const capital = t[0].toUpperCase() + t.slice(1);
  return /[.!?]$/.test(capital) ? capital : `${capital}.`;
}

const MB = 1_048_576;

export function firmwareFileError(size: number, maxBytes: number): string | null {
  if (size === 0) return 'That file is empty.';
  if (maxBytes > 0 && size > maxBytes) return `That file is larger than ${Math.round(maxBytes / MB)} MB.`;
  return null;
}

export type OutcomeTone = 'ok' | 'warn' | 'danger';

export function jobOutcome(job: FirmwareJob): { tone: OutcomeTone; text: string } | null {
  const { version_before: before, version_after: after, detail } = job;
  switch (job.state) {
    case 'succeeded':
      return { tone: 'ok', text: before && after ? `Updated from ${before} to ${after}.` : after ? `Updated to ${after}.` : 'Updated.' };
    case 'unchanged':
      return { tone: 'warn', text: `The camera is back and still reports ${after || before || 'the same version'}. It did not take the file.` };
    case 'failed':
      return { tone: 'danger', text: detail ? sentence(detail) : 'The update failed.' };
    case 'unknown':
      return {
        tone: 'warn',
        text:
          detail && !detail.includes('sign-in')
            ? sentence(detail)
            : "The camera is back, but it refuses the recorder's sign-in, so the recorder cannot tell whether it took the file. Check the camera's time and password on its own page.",
      };
    case 'not_returned':
      return {
        tone: 'danger',
        text: "The camera has not come back. Check its power and network. If it stays away it may need its maker's recovery tool.",
      };
    case 'interrupted':
      return { tone: 'warn', text: 'The recorder restarted while the update was running. Check the camera: it may or may not have taken it.' };
    default:
      return null;
  }
}

const RUNNING = new Set(['starting', 'uploading', 'restarting']);

/** An update is under way on the recorder's side (not counting a file still being sent from this page). */
export const isUpdating = (upkeep: CameraUpkeep | null | undefined): boolean =>
  !!upkeep && (RUNNING.has(upkeep.firmware.job?.state ?? '') || upkeep.firmware.device_busy);

/** The other cameras of the same device, named in a sentence. */
export function siblingsSentence(names: string[]): string | null {
  if (names.length === 0) return null;
  const list = names.length === 1 ? names[0] : names.length === 2 ? names.join(' and ') : `${names.slice(0, -1).join(', ')} and ${names.at(-1)}`;
  return names.length === 1 ? `${list} is on the same device and stops recording too.` : `${list} are on the same device and stop recording too.`;
}

/** The one time server the camera is to use, or why not. */
export function timeServerError(text: string): string | null {
  const t = text.trim();
  if (!t) return 'Name one time server: a host name or an address.';
  if (/\s/.test(t)) return 'One time server, without spaces.';
  return null;
}
