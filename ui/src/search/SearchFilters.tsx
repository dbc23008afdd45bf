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

export function SearchFilters({ from, to, cameraId, inverted, onChange }: SearchFiltersProps) {
  const { cameras } = useConsole();
  return (
    <div class="search-filters">
      <Field label="From">
        {(id) => (
          <input
            id={id}
            type="datetime-local"
            class="input"
            value={from}
            max={to || undefined}
            aria-invalid={inverted || undefined}
            onInput={(e) => onChange({ from: e.currentTarget.value })}
          />
        )}
      </Field>
      <Field label="To">
        {(id) => (
          <input
            id={id}
            type="datetime-local"
            class="input"
            value={to}
            min={from || undefined}
            aria-invalid={inverted || undefined}
            onInput={(e) => onChange({ to: e.currentTarget.value })}
          />
        )}
      </Field>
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
