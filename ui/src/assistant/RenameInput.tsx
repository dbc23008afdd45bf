// Renaming a conversation in place: Enter saves, Escape or leaving the field
// gives up, except while a save is on its way.
import { useEffect, useRef, useState } from 'preact/hooks';
import { LimitedText } from '../kit';

const TITLE_LIMIT = 80;

export interface RenameInputProps {
  title: string;
  onSave: (title: string) => Promise<unknown>;
  onDone: () => void;
}

export function RenameInput({ title, onSave, onDone }: RenameInputProps) {
  const [text, setText] = useState(title);
  const saving = useRef(false);
  const field = useRef<HTMLInputElement | HTMLTextAreaElement>(null);
  useEffect(() => {
    field.current?.focus();
    field.current?.select();
  }, []);

  const save = async () => {
    const next = text.trim();
    if (!next || next === title) return onDone();
    saving.current = true;
    try {
      await onSave(next);
    } finally {
      saving.current = false;
      onDone();
    }
  };

  return (
    <LimitedText
      fieldRef={field}
      class="rename-input"
      aria-label="Name of the conversation"
      limit={TITLE_LIMIT}
      value={text}
      onChange={setText}
      onKeyDown={(e) => {
        if (e.key === 'Enter' && !e.isComposing) {
          e.preventDefault();
          if (!saving.current) void save();
        } else if (e.key === 'Escape') {
          e.preventDefault();
          e.stopPropagation();
          onDone();
        }
      }}
      onBlur={() => {
        if (!saving.current) onDone();
      }}
    />
  );
}
