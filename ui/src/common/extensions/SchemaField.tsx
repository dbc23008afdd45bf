// The control of one setting, chosen by its schema: a switch, the model
// picker, a choice list, a number field with its unit, or a text field.
import type { PropertySchema } from '../../core/api/extensions';
import { Switch } from '../../kit';
import { ModelPicker } from './ModelPicker';
import { valueText } from './settings';

export interface SchemaFieldProps {
  id: string;
  schema: PropertySchema;
  value: unknown;
  invalid?: boolean;
  label: string;
  connectionId?: string;
  defaultModel?: string;
  disabled?: boolean;
  describedBy?: string;
  onChange: (value: unknown) => void;
}

export function SchemaField({ id, schema, value, invalid, label, connectionId, defaultModel, disabled, describedBy, onChange }: SchemaFieldProps) {
  const common = { id, disabled, 'aria-invalid': invalid || undefined, 'aria-describedby': describedBy };
  const text = valueText(value);
  if (schema.type === 'boolean')
    return <Switch id={id} name={label} describedBy={describedBy} checked={value === true} disabled={disabled} onChange={onChange} />;
  if (schema.format === 'ai-model')
    return (
      <ModelPicker
        id={id}
        value={text}
        defaultModel={defaultModel}
        invalid={invalid}
        connectionId={connectionId}
        disabled={disabled}
        describedBy={describedBy}
        onChange={onChange}
      />
    );
  if (schema.enum) {
    const labels = schema['x-enum-labels'] ?? [];
    return (
      <select {...common} value={text} onChange={(e) => onChange(e.currentTarget.value)}>
        {schema.enum.map((option, i) => (
          <option key={valueText(option)} value={valueText(option)}>
            {labels[i] ?? valueText(option)}
          </option>
        ))}
      </select>
    );
  }
  if (schema.type === 'integer' || schema.type === 'number') {
    const whole = schema.type === 'integer';
    return (
      <span class="setting-number">
        <input
          {...common}
          type="number"
          inputMode={whole ? 'numeric' : 'decimal'}
          min={schema.minimum}
          max={schema.maximum}
          step={whole ? 1 : 'any'}
          value={text}
          onInput={(e) => onChange(e.currentTarget.value)}
        />
        {schema['x-unit'] && <span class="setting-unit">{schema['x-unit']}</span>}
      </span>
    );
  }
  return <input {...common} type="text" value={text} onInput={(e) => onChange(e.currentTarget.value)} />;
}
