// The card "When the disk is nearly full": automatic room-making, its
// thresholds and its last run.
import { useState } from 'preact/hooks';
import { Button, Card, ErrorNotice, Notice, Spinner, Switch, useErrorToast, useToast } from '../kit';
import { useLoader } from '../core/loaders';
import { formatBytes } from '../core/wasm';
import { useConsoleAccess } from '../core/state';
import { freeGbError, keepHoursError, pressureLastRun, setting, settingNumber } from './usage';
import type { Settings } from '../core/storage/types';

export const SETTINGS_MS = 60_000;

export function RetentionPanel() {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const errorToast = useErrorToast();
  const load = useLoader<Settings>(() => api.settings(), [api], SETTINGS_MS);
  // After a change, its answer is shown in place of later polled answers.
  const [changed, setChanged] = useState<Settings | null>(null);
  const [pending, setPending] = useState<{ gb?: string; hours?: string } | null>(null);
  const [saving, setSaving] = useState(false);
  const settings = changed ?? load.data;

  const change = async (body: Settings, done: string) => {
    setSaving(true);
    try {
      setChanged(await api.patchSettings(body));
      setPending(null);
      toast(done);
    } catch (error) {
      errorToast(error);
    } finally {
      setSaving(false);
    }
  };

  const title = 'When the disk is nearly full';
  const description =
    'Deletes the oldest footage so recording never stops. Footage in an investigation is kept. A clip you keep is saved as its own file, so it stays after the recording is removed.';
  if (!settings) {
    return (
      <Card title={title} description={description}>
        {load.error != null ? <ErrorNotice error={load.error} onRetry={load.reload} /> : <Spinner />}
      </Card>
    );
  }
  const on = setting(settings, 'storage_pressure_enabled', 'true') !== 'false';
  const gb = pending?.gb ?? setting(settings, 'storage_pressure_min_free_gb', '10');
  const hours = pending?.hours ?? setting(settings, 'storage_pressure_min_keep_hours', '1');
  const gbError = freeGbError(gb);
  const hoursError = keepHoursError(hours);
  const last = pressureLastRun(settings, formatBytes);
  return (
    <Card
      title={title}
      description={description}
      foot={
        pending && (
          <>
            <Button onClick={() => setPending(null)} disabled={saving}>
              Discard
            </Button>
            <Button
              variant="primary"
              busy={saving}
              disabled={!!gbError || !!hoursError}
              onClick={() =>
                void change(
                  { storage_pressure_min_free_gb: settingNumber(gb), storage_pressure_min_keep_hours: settingNumber(hours) },
                  'Saved',
                )
              }
            >
              Save
            </Button>
          </>
        )
      }
    >
      <div class="storage-setting">
        <strong>Make room automatically</strong>
        <p class="field-hint">When off, recording stops once the disk is full.</p>
        <Switch
          label="Make room automatically when the disk is nearly full"
          checked={on}
          disabled={saving}
          onChange={(next) =>
            void change(
              { storage_pressure_enabled: next ? 'true' : 'false' },
              next ? 'The oldest footage will be deleted when the disk is nearly full' : 'Recording will stop when the disk is full',
            )
          }
        />
      </div>
      <NumberSetting
        label="Free space to keep (GB)"
        text="Start making room when less than this is free."
        value={gb}
        error={gbError}
        disabled={!on || saving}
        onInput={(v) => setPending((p) => ({ ...p, gb: v }))}
      />
      <NumberSetting
        label="Always keep the last (hours)"
        text="Never delete footage newer than this."
        value={hours}
        error={hoursError}
        disabled={!on || saving}
        onInput={(v) => setPending((p) => ({ ...p, hours: v }))}
      />
      {last && <Notice tone={last.tone}>{last.text}</Notice>}
    </Card>
  );
}

interface NumberSettingProps {
  label: string;
  text: string;
  value: string;
  error: string | null;
  disabled: boolean;
  onInput: (value: string) => void;
}

function NumberSetting({ label, text, value, error, disabled, onInput }: NumberSettingProps) {
  return (
    <label class="storage-setting number-setting">
      <strong>{label}</strong>
      {error ? (
        <span class="field-error" role="alert">
          {error}
        </span>
      ) : (
        <span class="field-hint">{text}</span>
      )}
      <input inputMode="numeric" value={value} disabled={disabled} aria-invalid={error ? true : undefined} onInput={(e) => onInput(e.currentTarget.value)} />
    </label>
  );
}
