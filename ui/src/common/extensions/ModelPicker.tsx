// The choice of the assistant's model: the models its connection offers, or
// a plain text field when the connection lists none.
import type { AIModelChoice } from '../../core/api/ai';
import { useLoader } from '../../core/loaders';
import { useConsoleAccess } from '../../core/state';

export interface ModelPickerProps {
  id: string;
  value: string;
  defaultModel?: string;
  invalid?: boolean;
  connectionId?: string;
  disabled?: boolean;
  describedBy?: string;
  onChange: (value: string) => void;
}

export function ModelPicker({ id, value, defaultModel, invalid, connectionId, disabled, describedBy, onChange }: ModelPickerProps) {
  const { api } = useConsoleAccess();
  const models = useLoader<AIModelChoice[]>(() => (connectionId ? api.aiModels(connectionId) : Promise.resolve([])), [api, connectionId]);
  const shown = value || defaultModel || '';
  const choices = models.data ?? [];
  const common = { id, disabled, 'aria-invalid': invalid || undefined, 'aria-describedby': describedBy };
  if (!choices.length)
    return <input {...common} type="text" value={shown} onInput={(e) => onChange(e.currentTarget.value)} />;
  return (
    <select {...common} value={shown} onChange={(e) => onChange(e.currentTarget.value)}>
      {!choices.some((m) => m.id === shown) && <option value={shown}>{shown || 'Choose a model'}</option>}
      {choices.map((m) => (
        <option key={m.id} value={m.id}>
          {m.display_name || m.id}
        </option>
      ))}
    </select>
  );
}
