// The name of a new investigation, as both dialogs that start one ask for it.
import type { Ref } from 'preact';
import { Field, LimitedText } from '../../kit';
import { TITLE_LIMIT } from '../../core/investigations/texts';

interface NameFieldProps {
  label: string;
  value: string;
  onInput: (value: string) => void;
  inputRef?: Ref<HTMLInputElement | HTMLTextAreaElement>;
}

export function NameField({ label, value, onInput, inputRef }: NameFieldProps) {
  return (
    <Field label={label}>
      {(id) => (
        <LimitedText
          id={id}
          fieldRef={inputRef}
          required
          limit={TITLE_LIMIT}
          placeholder="What happened, in a few words"
          value={value}
          onChange={onInput}
        />
      )}
    </Field>
  );
}
