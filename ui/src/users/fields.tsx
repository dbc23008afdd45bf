// The pieces the user dialogs share: the password field, the role choice,
// the camera limit field and the notice of what a limit covers.
import { useState } from 'preact/hooks';
import { Field, Notice, Segmented } from '../kit';
import { CameraPicker, type PickerCamera } from '../common/CameraPicker';
import { isAdministratorRole, roleInfo, roleLabel } from './rules';

export function PasswordField({ label, value, onInput, error }: { label: string; value: string; onInput: (v: string) => void; error?: string | null }) {
  const [shown, setShown] = useState(false);
  // Marked as a new password, so the browser offers to make one rather than fill a stored one.
  const common = {
    autocomplete: 'new-password',
    spellcheck: false,
    autocapitalize: 'off' as const,
    value,
    onInput: (e: Event) => onInput((e.currentTarget as HTMLInputElement).value),
  };
  return (
    <Field label={label} hint="At least 12 characters." error={error}>
      {(id) => (
        <div class="password-field">
          {shown ? <input id={id} type="text" {...common} /> : <input id={id} type="password" {...common} />}
          <button type="button" class="link" onClick={() => setShown(!shown)}>
            {shown ? 'Hide password' : 'Show password'}
          </button>
        </div>
      )}
    </Field>
  );
}

export function RoleField({ roles, value, onChange }: { roles: string[]; value: string; onChange: (role: string) => void }) {
  return (
    <Field label="Role" hint={roleInfo(value)?.description}>
      {(id) => (
        <select id={id} value={value} onChange={(e) => onChange(e.currentTarget.value)}>
          {roles.map((role) => (
            <option key={role} value={role}>
              {roleLabel(role)}
            </option>
          ))}
        </select>
      )}
    </Field>
  );
}

/** A camera limit: null is every camera. */
export type CameraLimit = string[] | null;

export function CameraLimitField({ role, value, onChange, cameras }: { role: string; value: CameraLimit; onChange: (v: CameraLimit) => void; cameras: PickerCamera[] }) {
  // The list is kept while "Every camera" is chosen, to come back with "Only some".
  const [kept, setKept] = useState<string[]>(value ?? []);
  if (isAdministratorRole(role)) return <p class="field-hint">Administrators always see every camera.</p>;
  const n = value?.length ?? 0;
  return (
    <div class="field">
      <span class="field-label">Cameras</span>
      <Segmented
        label="Cameras"
        value={value ? 'some' : 'every'}
        options={[
          { value: 'every', label: 'Every camera' },
          { value: 'some', label: 'Only some' },
        ]}
        onChange={(choice) => {
          if (choice === 'every' && value) {
            setKept(value);
            onChange(null);
          } else if (choice === 'some' && !value) onChange(kept);
        }}
      />
      {value && (
        <>
          <CameraPicker label="Cameras this person may see" cameras={cameras} value={value} onChange={onChange} />
          <p class="picker-count">
            {n} of {cameras.length} {cameras.length === 1 ? 'camera' : 'cameras'}
          </p>
          {n === 0 && <Notice tone="warn">This person will see no cameras.</Notice>}
          {role === 'audit' && <Notice tone="warn">An Audit user limited to some cameras cannot read the audit log.</Notice>}
          <p class="field-hint">New cameras are not added to a limited person's list automatically.</p>
        </>
      )}
    </div>
  );
}

export function LimitNotice() {
  return (
    <div class="limit-notice">
      <p>
        <strong>What this limit covers.</strong> In the Torvena apps and this console, this person sees only the cameras ticked here: live
        video, recordings, events, clips, search and the assistant.
      </p>
      <p>
        <strong>What it does not cover.</strong> On your own network, a camera's stream address (RTSP, HLS, WebRTC and playback) opens without
        signing in, so someone who knows an address can still watch that camera. Phone alerts are sent by the Torvena cloud to everyone invited to
        this site, with the camera's name; a limited person's phone gets the alert text but no picture. Messages you set up to MQTT, ntfy, email or
        webhooks go wherever you sent them.
      </p>
    </div>
  );
}
