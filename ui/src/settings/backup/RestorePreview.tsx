// What a settings backup would change, as the recorder describes it after unlocking.
import { KeyValueList, Notice, dateTimeLabel, dayLabel, type KeyValueRow } from '../../kit';
import type { RestorePreview } from '../../core/api';

const UNCHANGED_BY_DEFAULT = [
  'this recorder’s recordings, events and audit log',
  'its address, certificate and network settings',
  'the folder recordings are written to',
  'the remote access link',
  'sign-in method settings',
  'commands the recorder runs',
  'downloaded models',
];
const KEPT_FOR_MS = 30 * 86_400_000;
const firstUpper = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

function facts(preview: RestorePreview): KeyValueRow[] {
  const source = preview.source ?? {};
  const contents = preview.contents ?? {};
  const picturesOut = contents.pictures_included === false && contents.pictures !== 0;
  const rows: [string, string | number | undefined][] = [
    ['From', `${source.recorder_name || '—'}${preview.same_recorder ? ' (this recorder)' : ''}`],
    ['Made', source.created_at ? dateTimeLabel(source.created_at) : undefined],
    ['Version', source.version || '—'],
    ['Cameras', contents.cameras],
    ['Users', contents.users],
    ['Recording rules', contents.recording_policies],
    ['Notification destinations', contents.notification_targets],
    [
      'People and vehicles',
      contents.profiles === undefined ? undefined : `${contents.profiles}${picturesOut ? ' (their pictures are not in this backup)' : ''}`,
    ],
  ];
  return rows.filter(([, value]) => value !== undefined && value !== '').map(([label, value]) => ({ label, value: String(value) }));
}

function Names({ title, names, children }: { title: string; names: string[]; children?: string }) {
  if (names.length === 0) return null;
  return (
    <section>
      <h3>{title}</h3>
      <ul>
        {names.map((name, i) => (
          <li key={i}>{name}</li>
        ))}
      </ul>
      {children && <p>{children}</p>}
    </section>
  );
}

export function RestorePreviewFacts({ preview, now }: { preview: RestorePreview; now: number }) {
  const cameras = preview.cameras ?? [];
  const users = preview.users ?? [];
  const cameraNames = (change: string) => cameras.filter((c) => c.change === change).map((c) => c.display_name || c.name || '');
  const userNames = (change: string, withRole: boolean) =>
    users.filter((u) => u.change === change).map((u) => `${u.username ?? ''}${withRole && u.role ? ` (${u.role})` : ''}`);
  const unchanged = preview.unchanged?.length ? preview.unchanged : UNCHANGED_BY_DEFAULT;
  return (
    <>
      <KeyValueList rows={facts(preview)} />
      <Names title="Cameras that will be added" names={cameraNames('added')} />
      <Names title="Cameras that will be removed" names={cameraNames('removed')}>
        {`Their events and saved clips are removed from this recorder. Their recordings stay on the disk but no longer show in the console, as when a camera is deleted: when the disk needs room they go with the oldest footage, unless an open investigation uses them. Until ${dayLabel(now + KEPT_FOR_MS)} the previous settings and events are kept in the recorder’s data folder.`}
      </Names>
      <Names title="Users that will be added" names={userNames('added', true)}>
        They can sign in with the password they had when the backup was made.
      </Names>
      <Names title="Users that will be removed" names={userNames('removed', false)}>
        Phones and computers they set up to sign in on their own are removed too.
      </Names>
      {(preview.warnings ?? []).map((warning, i) => (
        <Notice key={i} tone="warn">
          {warning.message ?? ''}
        </Notice>
      ))}
      <Names title="Not changed by a restore" names={unchanged.map(firstUpper)} />
    </>
  );
}
