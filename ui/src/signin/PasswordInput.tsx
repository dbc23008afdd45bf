// A required password field with a button that shows or hides what was typed.
import { useState } from 'preact/hooks';
import { Eye, EyeOff } from 'lucide-preact';
import { IconButton } from '../kit/Button';
import './signin.css';

export interface PasswordInputProps {
  id: string;
  value: string;
  onChange: (value: string) => void;
  autoComplete: string;
  autoFocus?: boolean;
  invalid?: boolean;
}

export function PasswordInput({ id, value, onChange, autoComplete, autoFocus, invalid }: PasswordInputProps) {
  const [shown, setShown] = useState(false);
  const common = {
    id,
    value,
    required: true,
    autoComplete,
    autoFocus,
    'aria-invalid': invalid || undefined,
    onInput: (event: Event) => onChange((event.currentTarget as HTMLInputElement).value),
  };
  return (
    <div class="password-input">
      {shown ? <input type="text" {...common} /> : <input type="password" {...common} />}
      <IconButton
        small
        icon={shown ? EyeOff : Eye}
        label={shown ? 'Hide password' : 'Show password'}
        tipSide="left"
        onClick={() => setShown(!shown)}
      />
    </div>
  );
}
