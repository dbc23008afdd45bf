// What one destination receives: which kinds of event, from which cameras,
// and the hours it stays quiet.
import { useState } from 'preact/hooks';
import { Button, ErrorNotice, Field, Modal, Notice, Segmented, Switch, Spinner, usePhoneLayout, useToast } from '../kit';
import type { DestinationRules, NotificationTarget } from '../core/api';
import { useLoader } from '../core/loaders';
import { useConsoleAccess, useConsoleCameras } from '../core/state';
import { clockText } from './destinations';
import { isClockTime, minutesOf } from './destinationChecks';
import { RULE_ORDER, USUAL_SET, capitalized, eventWord, sortByOrder } from './eventWords';
import { zoneLabel } from './timeZones';

export interface DestinationRulesDialogProps {
  target: NotificationTarget;
  rules: DestinationRules | undefined;
  onClose: () => void;
  onSaved: () => void;
}

/** The quiet-hours message once a save was tried, or null when they may be saved. */
export function quietHoursError(from: string, until: string): string | null {
  if (!isClockTime(from) || !isClockTime(until)) return 'Enter both times.';
  if (minutesOf(from) === minutesOf(until)) return 'Choose two different times.';
  return null;
}

export function DestinationRulesDialog({ target, rules, onClose, onSaved }: DestinationRulesDialogProps) {
  const { api } = useConsoleAccess();
  const { cameras } = useConsoleCameras();
  const toast = useToast();
  const phone = usePhoneLayout();
  const load = useLoader(() => Promise.all([api.eventTypes(), api.settings()]), [api]);
  const [everything, setEverything] = useState(rules?.all_event_types ?? false);
  const [chosen, setChosen] = useState<string[]>(rules?.event_types ?? []);
  const [someCameras, setSomeCameras] = useState((rules?.camera_ids?.length ?? 0) > 0);
  const [cameraIds, setCameraIds] = useState<string[]>(rules?.camera_ids ?? []);
  const [quiet, setQuiet] = useState(!!rules?.quiet_hours);
  const [from, setFrom] = useState(rules?.quiet_hours ? clockText(rules.quiet_hours.start_minute) : '22:00');
  const [until, setUntil] = useState(rules?.quiet_hours ? clockText(rules.quiet_hours.end_minute) : '07:00');
  const [picture, setPicture] = useState(!!target.ntfy_attach_picture);
  const [tried, setTried] = useState(false);
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);

  const types = load.data?.[0] ?? [];
  const zone = load.data?.[1]?.timezone ?? '';
  const known = types.map((t) => t.id);
  const boxes = sortByOrder([...known, ...chosen.filter((id) => !known.includes(id))], RULE_ORDER, types);
  const cameraError = someCameras && cameraIds.length === 0 ? 'Choose at least one camera, or All cameras.' : null;
  const quietError = quiet ? quietHoursError(from, until) : null;

  const toggle = (list: string[], id: string, on: boolean) => (on ? [...list.filter((x) => x !== id), id] : list.filter((x) => x !== id));

  const save = async () => {
    setTried(true);
    if (busy || cameraError || quietError) return;
    setBusy(true);
    setFailure(null);
    try {
      await api.putDestinationRules(target.id, {
        all_event_types: everything,
        event_types: everything ? [] : sortByOrder(chosen, RULE_ORDER, types),
        camera_ids: someCameras ? cameraIds : [],
        quiet_hours: quiet ? { start_minute: minutesOf(from), end_minute: minutesOf(until) } : null,
      });
      if (target.kind === 'ntfy' && picture !== !!target.ntfy_attach_picture) {
        await api.patchNotificationTarget(target.id, { ntfy_attach_picture: picture });
      }
      toast('Destination saved');
      onSaved();
      onClose();
    } catch (error) {
      setFailure({ error });
      setBusy(false);
    }
  };

  return (
    <Modal
      title={`What ${target.name} receives`}
      size={phone ? 'full-screen' : 'wide'}
      onClose={onClose}
      onSubmit={save}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={busy} disabled={load.data === undefined}>
            Save
          </Button>
        </>
      }
    >
      {rules?.custom && (
        <Notice tone="warn">This destination has rules made outside this console. Saving here replaces them.</Notice>
      )}
      {load.error != null && load.data === undefined && <ErrorNotice error={load.error} onRetry={load.reload} />}
      <fieldset class="rules-group">
        <legend>Events</legend>
        <label class="check">
          <input type="checkbox" checked={everything} onChange={(e) => setEverything(e.currentTarget.checked)} />
          Everything
          <span class="field-hint">Every kind of event, plain motion included.</span>
        </label>
        {load.data === undefined && load.error == null && <Spinner />}
        {boxes.map((id) => (
          <label class="check" key={id}>
            <input
              type="checkbox"
              disabled={everything}
              checked={everything || chosen.includes(id)}
              onChange={(e) => setChosen(toggle(chosen, id, e.currentTarget.checked))}
            />
            {capitalized(eventWord(id, types))}
            {id === 'motion' && <span class="field-hint">Plain motion can be many alerts a day.</span>}
          </label>
        ))}
        <Button
          small
          onClick={() => {
            setEverything(false);
            setChosen(load.data ? USUAL_SET.filter((id) => known.includes(id)) : USUAL_SET);
          }}
        >
          Use the usual set
        </Button>
        <p class="field-hint">
          {!everything && chosen.length === 0
            ? 'Nothing is chosen, so nothing is sent to this destination.'
            : 'Investigations and the assistant’s messages come here too, whichever events and cameras are chosen.'}
        </p>
      </fieldset>
      <fieldset class="rules-group">
        <legend>Cameras</legend>
        <Segmented<'all' | 'some'>
          label="Cameras"
          value={someCameras ? 'some' : 'all'}
          options={[
            { value: 'all', label: 'All cameras' },
            { value: 'some', label: 'Chosen cameras' },
          ]}
          onChange={(v) => setSomeCameras(v === 'some')}
        />
        {someCameras &&
          cameras.map((camera) => (
            <label class="check" key={camera.id}>
              <input
                type="checkbox"
                checked={cameraIds.includes(camera.id)}
                onChange={(e) => setCameraIds(toggle(cameraIds, camera.id, e.currentTarget.checked))}
              />
              {camera.name}
            </label>
          ))}
        {tried && cameraError && (
          <p class="field-error" role="alert">
            {cameraError}
          </p>
        )}
      </fieldset>
      <fieldset class="rules-group">
        <legend>Quiet hours</legend>
        <Switch label="Quiet hours" checked={quiet} onChange={setQuiet} />
        <p class="field-hint">
          No alerts are sent to this destination between these times. Times are in the recorder’s time zone
          {zone ? ` (${zoneLabel(zone)})` : ''}.
        </p>
        {quiet && (
          <div class="settings-inline">
            <Field label="From">{(id) => <input id={id} type="time" value={from} onInput={(e) => setFrom(e.currentTarget.value)} />}</Field>
            <Field label="Until">{(id) => <input id={id} type="time" value={until} onInput={(e) => setUntil(e.currentTarget.value)} />}</Field>
          </div>
        )}
        {tried && quietError && (
          <p class="field-error" role="alert">
            {quietError}
          </p>
        )}
      </fieldset>
      {target.kind === 'ntfy' && <Switch label="Send the picture with the alert" checked={picture} onChange={setPicture} />}
      {failure && <ErrorNotice error={failure.error} />}
    </Modal>
  );
}
