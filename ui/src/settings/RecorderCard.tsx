// The settings everyone who signs in shares: the site's name, the address
// links in notifications use, and two switches.
import { useState } from 'preact/hooks';
import { Button, Card, ErrorNotice, Field, LimitedText, useToast } from '../kit';
import type { RecorderSettings } from '../core/api';
import { useConsoleAccess, useConsoleAccount } from '../core/state';
import { EXAMPLE_ADDRESS } from './address';
import { editedAddressError, recorderChanges, type RecorderEdits } from './changes';
import { SettingSwitch } from './SettingSwitch';

interface SwitchRow {
  key: 'talk_record_audio' | 'camera_clock_auto_sync';
  label: string;
  text: string;
  on: string;
  off: string;
}

const TALK: SwitchRow = {
  key: 'talk_record_audio',
  label: 'Keep talk audio',
  text: 'Keep a recording of what is said through cameras',
  on: 'Talk audio will be kept',
  off: 'Talk audio will not be kept',
};

const CLOCKS: SwitchRow = {
  key: 'camera_clock_auto_sync',
  label: 'Keep camera clocks in step',
  text:
    'Let the recorder correct camera clocks. It reads each camera’s clock every hour and sets one that is 5 seconds ' +
    'or more off from its own clock; it also sets every clock once a day. Cameras that use a time server, or whose ' +
    'sign-in the recorder does not have, are left alone.',
  on: 'Camera clocks will be kept in step',
  off: 'Camera clocks will be left alone',
};

export function RecorderCard({ settings, onSaved }: { settings: RecorderSettings; onSaved: (s: RecorderSettings) => void }) {
  const { api } = useConsoleAccess();
  const { setSiteName } = useConsoleAccount();
  const toast = useToast();
  const [edits, setEdits] = useState<RecorderEdits>({});
  const [saving, setSaving] = useState(false);
  const [switching, setSwitching] = useState<string | null>(null);
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);

  const changes = recorderChanges(settings, edits);
  const changed = Object.keys(changes).length > 0;
  const addressMessage = editedAddressError(edits);

  const save = async () => {
    setSaving(true);
    setFailure(null);
    try {
      const answer = await api.patchSettings(changes);
      onSaved(answer);
      setEdits({});
      if ('site_name' in changes) setSiteName(answer.site_name ?? changes.site_name ?? '');
      toast('Settings saved');
    } catch (error) {
      setFailure({ error });
    } finally {
      setSaving(false);
    }
  };

  const flip = async (row: SwitchRow, on: boolean) => {
    setSwitching(row.key);
    setFailure(null);
    try {
      onSaved(await api.patchSettings({ [row.key]: on ? 'true' : 'false' }));
      toast(on ? row.on : row.off);
    } catch (error) {
      setFailure({ error });
    } finally {
      setSwitching(null);
    }
  };

  const switchRow = (row: SwitchRow) => (
    <SettingSwitch
      key={row.key}
      title={row.label}
      checked={settings[row.key] === 'true'}
      disabled={switching === row.key}
      onChange={(on) => flip(row, on)}
    >
      {row.text}
    </SettingSwitch>
  );

  return (
    <Card
      title="Recorder"
      description="Shared by everyone who signs in to this recorder."
      foot={
        <>
          {changed && <span class="settings-unsaved">You have unsaved changes.</span>}
          <Button variant="primary" busy={saving} disabled={!changed || addressMessage !== null} onClick={save}>
            Save changes
          </Button>
        </>
      }
    >
      <Field label="Site name" hint="Shown in the top bar.">
        {(id) => (
          <LimitedText
            id={id}
            limit={80}
            placeholder="Home"
            value={edits.site_name ?? settings.site_name ?? ''}
            onChange={(site_name) => setEdits({ ...edits, site_name })}
          />
        )}
      </Field>
      <Field
        label="Address of this recorder"
        hint={`Links in notifications open this address, such as ${EXAMPLE_ADDRESS}.`}
        error={addressMessage}
      >
        {(id) => (
          <LimitedText
            id={id}
            limit={200}
            placeholder="https://"
            value={edits.external_url ?? settings.external_url ?? ''}
            onChange={(external_url) => setEdits({ ...edits, external_url })}
          />
        )}
      </Field>
      {switchRow(TALK)}
      {settings.camera_clock_auto_sync !== undefined && switchRow(CLOCKS)}
      {failure && <ErrorNotice error={failure.error} />}
    </Card>
  );
}
