// The recorder's time zone, which schedules and the times on footage follow.
import { useState } from 'preact/hooks';
import { Button, Card, ErrorNotice, Field, useToast } from '../kit';
import { useLoader } from '../core/loaders';
import { useConsoleAccess } from '../core/state';
import { LoadGate } from './LoadGate';
import { browserZones, zoneLabel, zoneOptions } from './timeZones';

export function TimeZoneSettings() {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const load = useLoader(() => Promise.all([api.settings(), api.identity()]), [api]);
  const [choice, setChoice] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);
  const zones = browserZones();

  return (
    <Card title="Time zone" description="Recording schedules and the times shown on footage follow it.">
      <LoadGate load={load}>
        {([settings, identity]) => {
          const stored = settings.timezone ?? '';
          const value = choice ?? stored;
          const inUse = identity?.timezone ?? '';
          const line = inUse
            ? `In use now: ${zoneLabel(inUse)}`
            : stored === ''
              ? 'Not set: the recorder uses its computer’s time zone.'
              : null;
          const canSave = value.trim() !== '' && value.trim() !== stored;
          const save = async () => {
            setSaving(true);
            setFailure(null);
            try {
              await api.patchSettings({ timezone: value.trim() });
              setChoice(null);
              load.reload();
              toast('Time zone saved');
            } catch (error) {
              setFailure({ error });
            } finally {
              setSaving(false);
            }
          };
          return (
            <>
              <Field label="Time zone" hint={line}>
                {(id) =>
                  zones ? (
                    <select id={id} value={value} onChange={(e) => setChoice(e.currentTarget.value)}>
                      {zoneOptions(zones, value).map((o) => (
                        <option key={o.value} value={o.value}>
                          {o.label}
                        </option>
                      ))}
                    </select>
                  ) : (
                    <input
                      id={id}
                      placeholder="America/Chicago"
                      value={value}
                      onInput={(e) => setChoice(e.currentTarget.value)}
                    />
                  )
                }
              </Field>
              <Button variant="primary" busy={saving} disabled={!canSave} onClick={save}>
                Save
              </Button>
              {failure && <ErrorNotice error={failure.error} />}
            </>
          );
        }}
      </LoadGate>
    </Card>
  );
}
