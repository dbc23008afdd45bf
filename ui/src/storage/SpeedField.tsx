// The speed of a footage move: three choices, each with its hint.
import { Field, Segmented } from '../kit';
import { SPEEDS } from '../common/storage/moves';
import type { MoveSpeed } from '../core/storage/types';

export function SpeedField({ value, onChange }: { value: MoveSpeed; onChange: (speed: MoveSpeed) => void }) {
  const hint = SPEEDS.find((s) => s.value === value)?.hint;
  return (
    <Field label="Speed" hint={hint}>
      {() => (
        <Segmented
          label="Speed of the move"
          value={value}
          options={SPEEDS.map((s) => ({ value: s.value, label: s.label }))}
          onChange={onChange}
        />
      )}
    </Field>
  );
}
