// Whether, and after how long, the recorder alerts when a camera stops
// writing footage.
import { useState } from 'preact/hooks';
import { Button, Card, ErrorNotice, Field, useErrorToast, useToast } from '../kit';
import type { RecorderSettings } from '../core/api';
import { useLoader } from '../core/loaders';
import { useConsoleAccess } from '../core/state';
import { thresholdError } from './digest';
import { SettingSwitch } from './SettingSwitch';

export const SETTINGS_POLL_MS = 60_000;

export function RecordingStopAlerts() {
  const { api, can } = useConsoleAccess();
  const toast = useToast();
  const errorToast = useErrorToast();
  const writer = can('system.settings.write');
  const load = useLoader(() => api.settings(), [api], SETTINGS_POLL_MS);
  // Once saved, the save's answer stands in for the polled settings.
  const [saved, setSaved] = useState<RecorderSettings | null>(null);
  const [threshold, setThreshold] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const settings = saved ?? load.data;
  if (!settings) return load.error != null ? <ErrorNotice error={load.error} onRetry={load.reload} /> : null;
  if (settings.recording_gap_alerts_enabled === undefined) return null;

  const on = settings.recording_gap_alerts_enabled !== 'false';
  const shownThreshold = threshold ?? settings.recording_gap_threshold_seconds ?? '60';
  const error = thresholdError(shownThreshold);
  const patch = async (body: Record<string, string>, done: string) => {
    setBusy(true);
    try {
      setSaved(await api.patchSettings(body));
      toast(done);
      return true;
    } catch (failure) {
      errorToast(failure);
      return false;
    } finally {
      setBusy(false);
    }
  };

  return (
    <Card
      title="When recording stops"
      description="Tells you when a camera that is connected and should be recording has stopped saving footage."
      foot={
        threshold !== null && (
          <>
            <Button onClick={() => setThreshold(null)}>Discard</Button>
            <Button
              variant="primary"
              busy={busy}
              disabled={error !== null || !writer}
              onClick={async () => {
                if (await patch({ recording_gap_threshold_seconds: String(Number(shownThreshold.trim())) }, 'Saved')) setThreshold(null);
              }}
            >
              Save
            </Button>
          </>
        )
      }
    >
      {!writer && <p class="field-hint">Only an administrator can change these.</p>}
      <SettingSwitch
        title="Alert when recording stops"
        checked={on}
        disabled={!writer || busy}
        onChange={(next) =>
          patch({ recording_gap_alerts_enabled: next ? 'true' : 'false' }, next ? 'Recording alerts on' : 'Recording alerts off')
        }
      >
        The alert shows in Alerts, and phones signed in through Torvena are told. Other destinations are told when
        they receive “Recording stopped”. A camera that goes offline raises the camera-offline alert instead.
      </SettingSwitch>
      <Field
        label="Wait before alerting (seconds)"
        error={error}
        hint="How long nothing may be written before the alert is raised. From 30 seconds to 1 hour. Just after the recorder starts, it waits two minutes before judging."
      >
        {(id) => (
          <input
            id={id}
            inputMode="numeric"
            value={shownThreshold}
            disabled={!writer || !on}
            onInput={(e) => setThreshold(e.currentTarget.value)}
          />
        )}
      </Field>
      <ul class="field-hint settings-notes">
        <li>The check covers footage being written, not how good the picture is.</li>
        <li>
          Nothing can alert while the recorder itself is off; after being off for 3 minutes or more, it reports roughly how
          long.
        </li>
        <li>Several cameras stopping at once, or stopping through a disk problem, give one alert.</li>
        <li>
          Disk problems are always reported: they go to every destination that receives anything (except one in its quiet
          hours) and always appear in Alerts.
        </li>
      </ul>
    </Card>
  );
}
