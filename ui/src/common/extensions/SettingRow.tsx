// One row of a settings form: its label, its control and a hint that turns
// into the error when the value is wrong. A toggle sits beside its label.
import type { ComponentChildren } from 'preact';
import { useId } from 'preact/hooks';
import { classes } from '../../kit/classes';

export interface SettingRowProps {
  label: ComponentChildren;
  hint?: ComponentChildren;
  invalid?: boolean;
  toggle?: boolean;
  /** Draws the control with the id its label points at and the id of its hint. */
  control: (id: string, hintId: string | undefined) => ComponentChildren;
}

export function SettingRow({ label, hint, invalid, toggle, control }: SettingRowProps) {
  const id = useId();
  const hintId = `${id}-hint`;
  return (
    <div class={classes('setting-row', toggle && 'toggle', invalid && 'invalid')}>
      <div class="setting-text">
        <label class="field-label" for={id}>
          {label}
        </label>
        {hint && (
          <p id={hintId} class={invalid ? 'field-error' : 'field-hint'} role={invalid ? 'alert' : undefined}>
            {hint}
          </p>
        )}
      </div>
      <div class="setting-control">{control(id, hint ? hintId : undefined)}</div>
    </div>
  );
}
