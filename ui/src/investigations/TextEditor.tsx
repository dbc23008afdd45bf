// The folder's text editor for summaries, notes and captions: Enter saves,
// Shift+Enter breaks the line, Escape cancels, and a failure keeps it open.
import { useEffect, useRef, useState } from 'preact/hooks';
import { errorMessage } from '../core/errors';
import { Button, countText, LimitedText, useEscapeKey } from '../kit';

interface Props {
  label: string;
  initial: string;
  rows: number;
  limit: number;
  required?: boolean;
  onSave: (text: string) => Promise<unknown>;
  onDone: () => void;
}

export function TextEditor({ label, initial, rows, limit, required = false, onSave, onDone }: Props) {
  const [text, setText] = useState(initial);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const area = useRef<HTMLTextAreaElement | HTMLInputElement>(null);
  const trimmed = text.trim();
  const blocked = (required && trimmed === '') || countText(trimmed) > limit;

  useEffect(() => {
    const el = area.current;
    if (!el) return;
    el.focus();
    el.setSelectionRange(el.value.length, el.value.length);
  }, []);

  const save = async () => {
    if (busy || blocked) return;
    setBusy(true);
    setError(null);
    try {
      await onSave(trimmed);
      onDone();
    } catch (failure) {
      setError(errorMessage(failure));
      setBusy(false);
    }
  };

  // Escape gives up the edit and goes no further.
  useEscapeKey(onDone);

  const onKeyDown = (e: KeyboardEvent) => {
    if (e.key === 'Enter' && !e.shiftKey && !e.isComposing) {
      e.preventDefault();
      void save();
    }
  };

  return (
    <div class="folder-editor">
      <label class="field-label">
        {label}
        <LimitedText multiline fieldRef={area} rows={rows} limit={limit} value={text} onChange={setText} onKeyDown={onKeyDown} />
      </label>
      {error && (
        <p class="field-error" role="alert">
          {error}
        </p>
      )}
      <p class="field-hint">Enter saves · Shift+Enter for a new line</p>
      <div class="folder-editor-actions">
        <Button small variant="primary" busy={busy} disabled={blocked} onClick={() => void save()}>
          Save
        </Button>
        <Button small onClick={onDone}>
          Cancel
        </Button>
      </div>
    </div>
  );
}
