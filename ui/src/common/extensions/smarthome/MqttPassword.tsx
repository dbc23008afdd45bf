// The broker password: write-only. It lives in this form's state while it
// is typed, is sent once, and the form is emptied whatever happens next.
import { useEffect, useRef, useState } from 'preact/hooks';
import type { MqttStatus } from '../../../core/api/extensions';
import { useConsoleAccess } from '../../../core/state';
import { Button, ConfirmDialog, ErrorNotice, Field, useToast } from '../../../kit';
import { MAX_PASSWORD_BYTES, passwordSummary, passwordTooLong } from './mqttRules';

export type Running = 'password' | 'test' | null;

export interface MqttPasswordProps {
  status: MqttStatus;
  username: string;
  mayChange: boolean;
  running: Running;
  setRunning: (running: Running) => void;
  /** The password changed: the last test result no longer says anything, and the status is read again. */
  onChanged: () => void;
}

export function MqttPassword({ status, username, mayChange, running, setRunning, onChanged }: MqttPasswordProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const [open, setOpen] = useState(false);
  const [password, setPassword] = useState('');
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);
  const [removing, setRemoving] = useState(false);
  const field = useRef<HTMLInputElement>(null);
  const isSet = status.password_set === true;
  const tooLong = passwordTooLong(password);

  useEffect(() => {
    if (open) field.current?.focus();
  }, [open]);

  const close = () => {
    setOpen(false);
    setPassword('');
    setFailure(null);
  };

  const save = async () => {
    if (!password || tooLong || running) return;
    setRunning('password');
    setFailure(null);
    try {
      await api.setMqttPassword(password);
    } catch (error) {
      setFailure({ error });
      return;
    } finally {
      setRunning(null);
    }
    close();
    toast(isSet ? 'Password replaced' : 'Password set');
    onChanged();
  };

  if (!open)
    return (
      <div class="mqtt-row">
        <div class="mqtt-row-text">
          <strong>Broker password</strong>
          <p>{passwordSummary(isSet, username)}</p>
        </div>
        <Button small disabled={!mayChange || running !== null} onClick={() => setOpen(true)}>
          {isSet ? 'Replace' : 'Set password'}
        </Button>
        {isSet && (
          <Button small variant="danger" disabled={!mayChange || running !== null} onClick={() => setRemoving(true)}>
            Remove
          </Button>
        )}
        {removing && (
          <ConfirmDialog
            danger
            title="Remove the broker password?"
            confirm="Remove"
            onConfirm={async () => {
              await api.setMqttPassword('');
              toast('Password removed');
              onChanged();
            }}
            onClose={() => setRemoving(false)}
          >
            The recorder connects to the broker without a password from now on.
          </ConfirmDialog>
        )}
      </div>
    );

  return (
    <form
      class="mqtt-password-form"
      onSubmit={(e) => {
        e.preventDefault();
        void save();
      }}
    >
      {failure && <ErrorNotice error={failure.error} />}
      <Field
        label={isSet ? 'New broker password' : 'Broker password'}
        error={tooLong ? `The password may be at most ${MAX_PASSWORD_BYTES} bytes.` : undefined}
        hint="Kept encrypted on this recorder and never shown again. It is sent to the broker only together with a user name."
      >
        {(id) => (
          <input
            id={id}
            ref={field}
            class="input"
            type="password"
            autocomplete="new-password"
            spellcheck={false}
            value={password}
            onInput={(e) => setPassword(e.currentTarget.value)}
          />
        )}
      </Field>
      <div class="mqtt-form-buttons">
        <Button type="submit" variant="primary" small busy={running === 'password'} disabled={!password || tooLong || (running !== null && running !== 'password')}>
          {isSet ? 'Replace' : 'Set password'}
        </Button>
        <Button small onClick={close} disabled={running === 'password'}>
          Cancel
        </Button>
      </div>
    </form>
  );
}
