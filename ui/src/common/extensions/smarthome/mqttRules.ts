// What the smart-home panel decides without asking the recorder: the
// password's size, which hint the test row shows, the status line and the
// plain-language notes.
import type { Extension, MqttStatus } from '../../../core/api/extensions';
import { dateTimeLabel, shortTime } from '../../../kit';

/** The recorder keeps a broker password of at most this many UTF-8 bytes. */
export const MAX_PASSWORD_BYTES = 256;

export const utf8Bytes = (text: string) => new TextEncoder().encode(text).length;
export const passwordTooLong = (text: string) => utf8Bytes(text) > MAX_PASSWORD_BYTES;

/** The settings of the extension the panel reads. */
export interface MqttSettings {
  host: string;
  username: string;
  encrypted: boolean;
  pictures: boolean;
}

export function mqttSettings(ext: Pick<Extension, 'settings'>): MqttSettings {
  const s = ext.settings ?? {};
  const text = (v: unknown) => (typeof v === 'string' ? v.trim() : '');
  return {
    host: text(s.host),
    username: text(s.username),
    encrypted: s.tls != null && s.tls !== 'off',
    pictures: s.publish_pictures === true,
  };
}

export function testHint(settings: MqttSettings, unsaved: boolean): string {
  if (!settings.host) return 'Enter the broker address and save first.';
  if (unsaved) return 'Save your changes first: the test uses what is saved.';
  return 'Connects once with the saved settings and password, sends nothing, and hangs up.';
}

export type StatusLine = { tone: 'ok' | 'info' | 'danger'; text: string } | null;

const CONNECTING = 'Connecting to the broker.';

/** What the status line says beside the card's own status, or null when the card already says it. */
export function statusLine(status: MqttStatus, card: Extension['status'], now: number): StatusLine {
  switch (status.state) {
    case 'connected': {
      if (card.state === 'running' && card.metrics?.some((m) => m.label === 'Connected since')) return null;
      const since = status.since ? Date.parse(status.since) : NaN;
      if (Number.isNaN(since)) return { tone: 'ok', text: 'Connected' };
      const today = new Date(since).toDateString() === new Date(now).toDateString();
      return { tone: 'ok', text: `Connected since ${today ? shortTime(since) : dateTimeLabel(status.since)}` };
    }
    case 'connecting':
      return card.detail === CONNECTING ? null : { tone: 'info', text: CONNECTING };
    case 'error':
      return !status.detail || status.detail === card.detail ? null : { tone: 'danger', text: status.detail };
    default:
      return null;
  }
}

export function passwordSummary(passwordSet: boolean, username: string): string {
  if (!passwordSet) return 'None. Set one if your broker asks for a user name and password.';
  const text = 'Set. It is kept encrypted on this recorder and never shown.';
  return username ? text : `${text} It is sent only together with a user name, so enter the user name too.`;
}

export function topicsNote(pictures: boolean): string {
  const text = 'Each camera publishes online, state, motion, person, vehicle, animal and event under its topic.';
  return pictures ? `${text} The picture of its latest event goes to snapshot.` : text;
}

export function goodToKnow(settings: MqttSettings): string[] {
  const notes = [
    'Torvena only sends to the broker. Nothing on the broker can move a camera, switch a siren or change a setting.',
    'Anyone who can read your broker can see when your cameras notice people and vehicles.' +
      (settings.pictures ? " With pictures on, they can also see the picture of each camera's latest event." : ''),
    'Person, vehicle and animal turn on only while the recorder is looking, which is for a short while after a camera reports motion. A camera that reports nothing is never looked at, so for it they stay off.',
  ];
  if (!settings.encrypted) notes.push('Not encrypted: the password and the messages cross your network in the clear.');
  notes.push(
    "Switching this off leaves the cameras in Home Assistant, shown as unavailable. To remove them, turn off 'Let Home Assistant find the cameras' first." +
      (settings.pictures ? ' The event pictures are taken off the broker when it is switched off, if the broker can be reached then.' : ''),
  );
  return notes;
}
