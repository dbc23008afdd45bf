// The search screen's filters: a time range and a camera.
import { useConsole } from '../core/state';
import { Field } from '../kit';

export interface FilterValues {
  from: string;
  to: string;
  cameraId: string;
}

export interface SearchFiltersProps extends FilterValues {
  inverted: boolean;
  onChange: (change: Partial<FilterValues>) => void;
}

interface TimeFieldProps {
  label: string;
  value: string;
  min?: string;
  max?: string;
  inverted: boolean;
  onInput: (value: string) => void;
}

/** A local date and time; each end of the range limits the other. */
function TimeField({ label, value, min, max, inverted, onInput }: TimeFieldProps) {
  return (
    <Field label={label}>
      {(id) => (
        <input
          id={id}
          type="datetime-local"
          class="input"
          value={value}
          min={min || undefined}
          max={max || undefined}
          aria-invalid={inverted || undefined}
          onInput={(e) => onInput(e.currentTarget.value)}
        />
      )}
    </Field>
  );
}

export function SearchFilters({ from, to, cameraId, inverted, onChange }: SearchFiltersProps) {
  const { cameras } = useConsole();
  return (
    <div class="search-filters">
      <TimeField label="From" value={from} max={to} inverted={inverted} onInput={(value) => onChange({ from: value })} />
      <TimeField label="To" value={to} min={from} inverted={inverted} onInput={(value) => onChange({ to: value })} />
      <Field label="Camera">
        {(id) => (
          <select id={id} class="input" value={cameraId} onChange={(e) => onChange({ cameraId: e.currentTarget.value })}>
            <option value="">All cameras</option>
            {cameras.map((c) => (
              <option key={c.id} value={c.id}>
                {c.name}
              </option>
            ))}
          </select>
        )}
      </Field>
    </div>
  );
}
