// The name field of a view or a tour, held to its length as people count characters.
import { LimitedText } from '../../kit';
import { NAME_MAX } from '../../common/live/views/model';

export interface NameInputProps {
  id: string;
  value: string;
  onChange: (value: string) => void;
  autoFocus?: boolean;
  label?: string;
}

export function NameInput({ id, value, onChange, autoFocus, label }: NameInputProps) {
  return <LimitedText id={id} value={value} limit={NAME_MAX} autocomplete="off" autoFocus={autoFocus} aria-label={label} onChange={onChange} />;
}
