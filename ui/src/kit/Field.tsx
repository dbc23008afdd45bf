// Form pieces: a labelled field, a switch, a segmented choice and tabs.
import type { ComponentChildren } from 'preact';
import { useId } from 'preact/hooks';
import { classes } from './classes';

export interface FieldProps {
  label: ComponentChildren;
  hint?: ComponentChildren;
  error?: ComponentChildren;
  /** Draws the control with the id its label points at. */
  children: (id: string) => ComponentChildren;
}

export function Field({ label, hint, error, children }: FieldProps) {
  const id = useId();
  const note = error ? (
    <p class="field-error" role="alert">
      {error}
    </p>
  ) : hint ? (
    <p class="field-hint">{hint}</p>
  ) : null;
  return (
    <div class={classes('field', error ? 'invalid' : null)}>
      <label class="field-label" for={id}>
        {label}
      </label>
      {children(id)}
      {note}
    </div>
  );
}

export interface SwitchProps {
  checked: boolean;
  onChange: (checked: boolean) => void;
  label?: string;
  disabled?: boolean;
  /** For a label elsewhere that points at the switch. */
  id?: string;
  /** An accessible name without visible text. */
  name?: string;
  describedBy?: string;
}

export function Switch({ checked, onChange, label, disabled, id, name, describedBy }: SwitchProps) {
  return (
    <button
      type="button"
      role="switch"
      id={id}
      aria-label={name}
      aria-describedby={describedBy}
      class="switch"
      aria-checked={checked}
      disabled={disabled}
      onClick={() => onChange(!checked)}
    >
      <span class="switch-track" aria-hidden="true">
        <span class="switch-knob" />
      </span>
      {label && <span class="switch-label">{label}</span>}
    </button>
  );
}

export interface SegmentOption<T extends string> {
  value: T;
  label: ComponentChildren;
  title?: string;
}

export interface SegmentedProps<T extends string> {
  value: T;
  options: SegmentOption<T>[];
  onChange: (value: T) => void;
  label?: string;
}

export function Segmented<T extends string>({ value, options, onChange, label }: SegmentedProps<T>) {
  return (
    <div class="segmented" role="group" aria-label={label}>
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          class={classes('segment', option.value === value && 'on')}
          aria-pressed={option.value === value}
          title={option.title}
          aria-label={option.title}
          onClick={() => onChange(option.value)}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}

export interface Tab<T extends string> {
  value: T;
  label: ComponentChildren;
  count?: number | null;
}

export interface TabsProps<T extends string> {
  value: T;
  tabs: Tab<T>[];
  onChange: (value: T) => void;
}

export function Tabs<T extends string>({ value, tabs, onChange }: TabsProps<T>) {
  return (
    <div class="tabs" role="tablist">
      {tabs.map((tab) => (
        <button
          key={tab.value}
          type="button"
          role="tab"
          class={classes('tab', tab.value === value && 'on')}
          aria-selected={tab.value === value}
          onClick={() => onChange(tab.value)}
        >
          {tab.label}
          {tab.count != null && <span class="count-badge">{tab.count}</span>}
        </button>
      ))}
    </div>
  );
}
