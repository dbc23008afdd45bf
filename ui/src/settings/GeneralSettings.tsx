// General: the recorder's shared settings, its time zone and this browser's appearance.
import { useEffect, useState } from 'preact/hooks';
import { Card, Field, Segmented, useTheme, type Theme } from '../kit';
import type { RecorderSettings } from '../core/api';
import { useLoader } from '../core/loaders';
import { useConsoleAccess } from '../core/state';
import { LoadGate } from './LoadGate';
import { RecorderCard } from './RecorderCard';
import { TimeZoneSettings } from './TimeZoneSettings';

export function GeneralSettings() {
  const { api } = useConsoleAccess();
  const load = useLoader(() => api.settings(), [api]);
  // A save's answer replaces what was loaded.
  const [saved, setSaved] = useState<RecorderSettings | null>(null);
  useEffect(() => setSaved(null), [load.data]);
  return (
    <>
      <LoadGate load={load}>{(settings) => <RecorderCard settings={saved ?? settings} onSaved={setSaved} />}</LoadGate>
      <TimeZoneSettings />
      <DisplayCard />
    </>
  );
}

function DisplayCard() {
  const [theme, setTheme] = useTheme();
  return (
    <Card title="Display">
      <Field label="Appearance" hint="Remembered in this browser.">
        {() => (
          <Segmented<Theme>
            label="Appearance"
            value={theme}
            options={[
              { value: 'dark', label: 'Dark' },
              { value: 'light', label: 'Light' },
            ]}
            onChange={setTheme}
          />
        )}
      </Field>
    </Card>
  );
}
