// The once-a-day summary of the day before: when it goes, where to, and
// whether the assistant words it.
import type { ComponentChildren } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { Button, Card, EmptyState, ErrorNotice, Field, Notice, Spinner, Switch, useErrorToast, useToast } from '../kit';
import type { DigestSettings, NotificationTarget } from '../core/api';
import { isMissingEndpoint } from '../core/errors';
import { useLoader } from '../core/loaders';
import { useConsoleAccess } from '../core/state';
import { dateTimeLabel } from '../core/time';
import { DigestPreviewDialog } from './DigestPreviewDialog';
import { KindIcon } from './DestinationRow';
import { kindName } from './destinations';
import { digestTimeError, digestZoneText, lastResultText } from './digest';
import { SettingSwitch } from './SettingSwitch';

const ASSISTANT_TEXT =
  'One request a day to the model you chose for the assistant. Only text about the day’s events is sent (times, camera ' +
  'names and what was seen), no pictures. The numbers always come from the recorder. If the model cannot be reached, ' +
  'the plain summary is sent.';

export function DailySummaryPanel({ targets }: { targets: NotificationTarget[] | undefined }) {
  const { api, can } = useConsoleAccess();
  const toast = useToast();
  const errorToast = useErrorToast();
  const writer = can('system.settings.write');
  // The summary's destinations follow the list's names and switches.
  const targetsKey = JSON.stringify((targets ?? []).map((t) => [t.id, t.enabled, t.name]));
  const load = useLoader(() => api.digest(), [api, targetsKey]);
  const [saved, setSaved] = useState<DigestSettings | null>(null);
  const [time, setTime] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [previewing, setPreviewing] = useState(false);
  useEffect(() => setSaved(null), [load.data]);

  if (load.data === undefined && isMissingEndpoint(load.error)) return null;
  const digest = saved ?? load.data;

  const save = async (body: Partial<Record<'time' | 'destinations' | 'ai_summary', unknown>>, done?: string) => {
    setSaving(true);
    try {
      setSaved(await api.saveDigest(body));
      if (done) toast(done);
      return true;
    } catch (error) {
      errorToast(error);
      return false;
    } finally {
      setSaving(false);
    }
  };

  const card = (children: ComponentChildren) => (
    <Card
      title="Daily summary"
      description="Once a day the recorder sends a short summary of the day before: how many events each camera had, the alerts, and a few pictures. It is put together from events and pictures already saved. No video is analysed for it."
      actions={<Button onClick={() => setPreviewing(true)}>Preview yesterday</Button>}
    >
      {children}
      {previewing && digest && (
        <DigestPreviewDialog assistant={digest.ai_summary && digest.ai_available} onClose={() => setPreviewing(false)} />
      )}
    </Card>
  );

  if (!digest) return card(load.error != null ? <ErrorNotice error={load.error} onRetry={load.reload} /> : <Spinner />);

  const shownTime = time ?? digest.time;
  const timeError = time !== null ? digestTimeError(time) : null;
  const paused = (id: string) => targets?.find((t) => t.id === id)?.enabled === false;
  const switchDestination = async (id: string, on: boolean) => {
    const ids = digest.destinations.filter((d) => (d.target_id === id ? on : d.enabled)).map((d) => d.target_id);
    if (!(await save({ destinations: ids }))) load.reload();
  };
  const sendNow = async (id: string, name: string) => {
    try {
      await api.sendDigestNow(id);
      toast(`Summary queued for ${name}`);
    } catch (error) {
      errorToast(error);
    }
  };
  const last = lastResultText(digest);

  return card(
    <>
      {load.error != null && <ErrorNotice error={load.error} onRetry={load.reload} />}
      <Field
        label="Send at"
        hint={`In this recorder’s time zone, ${digestZoneText(digest.timezone)} (Settings, General).`}
        error={timeError}
      >
        {(id) => (
          <div class="settings-inline">
            <input id={id} value={shownTime} disabled={!writer || saving} onInput={(e) => setTime(e.currentTarget.value)} />
            {writer && time !== null && time !== digest.time && (
              <Button
                variant="primary"
                disabled={timeError !== null}
                busy={saving}
                onClick={async () => {
                  if (await save({ time }, 'Daily summary saved')) setTime(null);
                }}
              >
                Save
              </Button>
            )}
          </div>
        )}
      </Field>
      {digest.destinations.length === 0 ? (
        <EmptyState compact title="No destination can receive it yet">
          Add a destination above first. The summary can go to an email address, a webhook, an ntfy topic, or phones and
          browsers through Torvena.
        </EmptyState>
      ) : (
        <ul class="destination-list">
          {digest.destinations.map((d) => (
            <li class="destination-row" key={d.target_id}>
              <KindIcon kind={d.kind} />
              <div class="destination-text">
                <strong>{d.name}</strong>
                <span class="destination-summary">
                  {kindName(d.kind)}. {d.pictures ? 'Pictures are placed in the email.' : 'Text only.'}
                  {paused(d.target_id) && ' Paused under Destinations, so nothing is sent to it.'}
                </span>
              </div>
              <div class="destination-actions">
                {writer && (
                  <Button small disabled={paused(d.target_id)} onClick={() => sendNow(d.target_id, d.name)}>
                    Send now
                  </Button>
                )}
                <Switch
                  label={`Send the daily summary to ${d.name}`}
                  checked={d.enabled}
                  disabled={!writer || saving}
                  onChange={(on) => switchDestination(d.target_id, on)}
                />
              </div>
            </li>
          ))}
        </ul>
      )}
      <SettingSwitch
        title="Let the assistant write the summary"
        checked={digest.ai_summary}
        disabled={!writer || saving || (!digest.ai_available && !digest.ai_summary)}
        onChange={(on) => save({ ai_summary: on })}
      >
        {ASSISTANT_TEXT}
        {!digest.ai_available && ' Set up the assistant and choose a model to use this.'}
      </SettingSwitch>
      {digest.ai_summary && !digest.ai_available && (
        <Notice tone="warn">The assistant is switched off or has no model, so the plain summary is sent until it is set up again.</Notice>
      )}
      <p class="field-hint">
        Nothing is sent after a day with no events. Switched on less than 12 hours after the time, yesterday’s summary goes
        out straight away. Send now sends yesterday’s summary to one destination at once, even if the summary is not
        switched on for it, so you can see what arrives.
      </p>
      {last && <p>{last}</p>}
      <p>
        {digest.next_run_at
          ? `Next: ${dateTimeLabel(digest.next_run_at)}.`
          : 'Not sent anywhere yet. Switch it on for a destination to start.'}
      </p>
    </>,
  );
}
