// The card "Keep interesting footage longer": footage with detections kept
// for the full time, empty footage removed sooner.
import { useEffect, useState } from 'preact/hooks';
import { Card, ErrorNotice, Notice, Spinner, Switch, useErrorToast, useToast } from '../kit';
import { useLoader } from '../core/loaders';
import { formatBytes } from '../core/wasm';
import { useConsoleAccess } from '../core/state';
import { SETTINGS_MS } from './RetentionPanel';
import { setting, tiersLastRun } from './usage';
import type { Settings } from '../core/storage/types';

interface Loaded {
  settings: Settings;
  extensions: { id: string; enabled?: boolean }[];
}

export function KeepInterestingPanel() {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const errorToast = useErrorToast();
  const load = useLoader<Loaded>(
    async () => {
      const [settings, extensions] = await Promise.all([api.settings(), api.extensions().catch(() => [])]);
      return { settings, extensions };
    },
    [api],
    SETTINGS_MS,
  );
  // A change's answer stands until the next settings answer arrives.
  const [changed, setChanged] = useState<Settings | null>(null);
  useEffect(() => setChanged(null), [load.data]);
  const [saving, setSaving] = useState(false);
  const settings = changed ?? load.data?.settings;

  const title = 'Keep interesting footage longer';
  const description =
    'Keeps footage with people, vehicles or animals for the full time, and deletes footage where nothing happened sooner. Footage in an investigation is kept. A clip you keep is saved as its own file, so it stays after the recording is removed.';
  if (!settings) {
    return (
      <Card title={title} description={description}>
        {load.error != null ? <ErrorNotice error={load.error} onRetry={load.reload} /> : <Spinner />}
      </Card>
    );
  }
  const on = setting(settings, 'retention_keep_interesting', '') === 'true';
  const detection = load.data?.extensions.find((x) => x.id === 'local_detection');
  const last = tiersLastRun(settings, formatBytes);
  const toggle = async (next: boolean) => {
    setSaving(true);
    try {
      setChanged(await api.patchSettings({ retention_keep_interesting: next ? 'true' : 'false' }));
      load.reload();
      toast(next ? 'Footage with nothing in it will be removed sooner' : 'All footage is kept for the full time');
    } catch (error) {
      errorToast(error);
    } finally {
      setSaving(false);
    }
  };
  return (
    <Card title={title} description={description}>
      <div class="storage-setting">
        <strong>Keep interesting footage longer</strong>
        <p class="field-hint">When off, all footage is kept for the full time.</p>
        <Switch label="Keep interesting footage longer" checked={on} disabled={saving} onChange={(next) => void toggle(next)} />
      </div>
      {on && detection && !detection.enabled && (
        <Notice tone="warn">Local detection is off, so all footage is kept for the full time. Switch it on under Extensions.</Notice>
      )}
      {last && <p>{last}</p>}
    </Card>
  );
}
