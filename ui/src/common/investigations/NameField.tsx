// The name of a new investigation, as both dialogs that start one ask for it.
import type { Ref } from 'preact';
import { Field } from '../../kit';
import { TITLE_LIMIT } from '../../core/investigations/texts';

interface NameFieldProps {
  label: string;
  value: string;
  onInput: (value: string) => void;
  inputRef?: Ref<HTMLInputElement>;
}

export function NameField({ label, value, onInput, inputRef }: NameFieldProps) {
  return (
    <Field label={label}>
      {(id) => (
        <input
          id={id}
          ref={inputRef}
          required
          maxLength={TITLE_LIMIT}
          placeholder="What happened, in a few words"
          value={value}
          onInput={(e) => onInput(e.currentTarget.value)}
        />
      )}
    </Field>
  );
}
