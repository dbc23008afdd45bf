// A switch with its title and the sentence that says what it does.
import type { ComponentChildren } from 'preact';
import { Switch } from '../kit';

export interface SettingSwitchProps {
  title: string;
  children?: ComponentChildren;
  checked: boolean;
  disabled?: boolean;
  onChange: (on: boolean) => void;
}

export function SettingSwitch({ title, children, checked, disabled, onChange }: SettingSwitchProps) {
  return (
    <div class="settings-switch-row">
      <div>
        <strong>{title}</strong>
        {children && <p class="field-hint">{children}</p>}
      </div>
      <Switch label={title} checked={checked} disabled={disabled} onChange={onChange} />
    </div>
  );
}
