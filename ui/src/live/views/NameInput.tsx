// A name field held to its length in characters as people count them.
import { clipName } from '../../common/live/views/model';

export interface NameInputProps {
  id: string;
  value: string;
  onChange: (value: string) => void;
  autoFocus?: boolean;
  label?: string;
}

export function NameInput({ id, value, onChange, autoFocus, label }: NameInputProps) {
  return (
    <input
      id={id}
      value={value}
      autoComplete="off"
      autoFocus={autoFocus}
      aria-label={label}
      onInput={(event) => {
        const input = event.currentTarget;
        const clipped = clipName(input.value);
        if (clipped !== input.value) input.value = clipped;
        onChange(clipped);
      }}
    />
  );
}
