// The choice of how far back the health screen's charts and panels look.
import { Segmented } from '../kit';
import { RANGES, type RangeValue } from './ranges';

export function RangeChoice({ value, onChange }: { value: RangeValue; onChange: (value: RangeValue) => void }) {
  return (
    <Segmented
      label="Time shown"
      value={value}
      options={RANGES.map((r) => ({ value: r.value, label: r.label }))}
      onChange={onChange}
    />
  );
}
