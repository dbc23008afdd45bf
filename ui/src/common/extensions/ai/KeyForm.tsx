// Pieces the assistant's connection and voice panels share: the row of a
// service connected with a key, and the form that takes a key. A typed key
// lives only in the form's state, goes to the recorder once and is cleared;
// a failure stays in the form with the key still typed.
import type { ComponentChildren } from 'preact';
import { Check } from 'lucide-preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { Button, ErrorNotice, Field } from '../../../kit';

// A key field that no browser fills in, remembers or checks the spelling of.
export const SECRET_INPUT = { type: 'password', autocomplete: 'new-password', spellcheck: false, autoCapitalize: 'off' } as const;

export interface ConnectedRowProps {
  children: ComponentChildren;
  readOnly: boolean;
  onReplace: () => void;
  onRemove: () => void;
}

export function ConnectedRow({ children, readOnly, onReplace, onRemove }: ConnectedRowProps) {
  return (
    <div class="ai-connected">
      <p>
        <Check size={14} class="ok-mark" aria-hidden="true" />
        {children}
      </p>
      {!readOnly && (
        <div class="ai-actions">
          <Button small onClick={onReplace}>
            Replace key
          </Button>
          <Button small variant="danger" onClick={onRemove}>
            Remove
          </Button>
        </div>
      )}
    </div>
  );
}

export interface KeyFormProps {
  label: string;
  hint?: string;
  submit: string;
  /** Sends the trimmed key; a failure is shown in the form. */
  send: (key: string) => Promise<unknown>;
  onDone: () => void;
  onCancel: () => void;
  children?: ComponentChildren;
}

export function KeyForm({ label, hint, submit, send, onDone, onCancel, children }: KeyFormProps) {
  const [key, setKey] = useState('');
  const [error, setError] = useState<unknown>(null);
  const [busy, setBusy] = useState(false);
  const field = useRef<HTMLInputElement>(null);
  useEffect(() => field.current?.focus(), []);
  const run = async (e: Event) => {
    e.preventDefault();
    if (!key.trim() || busy) return;
    setBusy(true);
    setError(null);
    try {
      await send(key.trim());
    } catch (failure) {
      setError(failure);
      setBusy(false);
      return;
    }
    setKey('');
    onDone();
  };
  return (
    <form class="ai-form" onSubmit={run} noValidate>
      {error != null && <ErrorNotice error={error} />}
      <Field label={label} hint={hint}>
        {(id) => <input id={id} ref={field} {...SECRET_INPUT} value={key} onInput={(e) => setKey(e.currentTarget.value)} />}
      </Field>
      <div class="ai-actions">
        <Button type="submit" variant="primary" busy={busy} disabled={!key.trim()}>
          {submit}
        </Button>
        <Button onClick={onCancel}>Cancel</Button>
      </div>
      {children}
    </form>
  );
}
