// A text field with a limit, on one line or several. It refuses what does
// not fit the moment it is typed or pasted, so the field always shows exactly
// the text that will be saved, and a counter made from that text stays true.
import type { AllHTMLAttributes, InputHTMLAttributes, Ref, TextareaHTMLAttributes } from 'preact';
import { useRef } from 'preact/hooks';
import { keepTyped, type TextLimit } from './textLimit';

type NativeInput = Pick<
  AllHTMLAttributes<HTMLInputElement>,
  | 'id'
  | 'class'
  | 'placeholder'
  | 'onFocus'
  | 'autoFocus'
  | 'autocomplete'
  | 'autocapitalize'
  | 'inputMode'
  | 'spellcheck'
  | 'disabled'
  | 'required'
  | 'title'
  | 'onKeyDown'
  | 'onBlur'
  | 'onPaste'
  | 'aria-label'
  | 'aria-describedby'
  | 'aria-invalid'
>;

export interface LimitedTextProps extends TextLimit, NativeInput {
  value: string;
  /** Called with the text as the field keeps it, only when it changed. */
  onChange: (text: string) => void;
  /** A text area of `rows` lines instead of a one-line input. */
  multiline?: boolean;
  rows?: number;
  /** A secret is typed into a password field. */
  type?: 'text' | 'password';
  fieldRef?: Ref<HTMLInputElement | HTMLTextAreaElement>;
}

export function LimitedText({ value, onChange, limit, unit, filter, multiline, rows, fieldRef, ...rest }: LimitedTextProps) {
  // What the field showed before this edit, even when the page has not drawn the last change yet.
  const shown = useRef(value);
  shown.current = value;
  // The text before an input method began composing: the composed text is held to the limit from there.
  const beforeComposing = useRef<string | null>(null);

  const keep = (field: HTMLInputElement | HTMLTextAreaElement, before: string) => {
    const typed = field.value;
    const kept = keepTyped(before, typed, { limit, unit, filter });
    if (kept !== typed) {
      // The text behind the caret stays as it was, so the caret keeps its distance from the end.
      const fromEnd = typed.length - (field.selectionEnd ?? typed.length);
      field.value = kept;
      const caret = Math.max(0, kept.length - fromEnd);
      if (document.activeElement === field) field.setSelectionRange(caret, caret);
    }
    if (kept === shown.current) return;
    shown.current = kept;
    onChange(kept);
  };
  const onInput = (event: Event) => {
    const field = event.currentTarget as HTMLInputElement;
    if (beforeComposing.current === null) return keep(field, shown.current);
    // Cutting a composition short would break it: it is held to the limit once it ends.
    shown.current = field.value;
    onChange(field.value);
  };
  const onCompositionStart = () => {
    beforeComposing.current ??= shown.current;
  };
  const onCompositionEnd = (event: Event) => {
    const before = beforeComposing.current ?? shown.current;
    beforeComposing.current = null;
    keep(event.currentTarget as HTMLInputElement, before);
  };
  const events = { onInput, onCompositionStart, onCompositionEnd };

  if (multiline) {
    return (
      <textarea
        {...(rest as TextareaHTMLAttributes<HTMLTextAreaElement>)}
        ref={fieldRef as Ref<HTMLTextAreaElement>}
        rows={rows}
        value={value}
        {...events}
      />
    );
  }
  return <input {...(rest as InputHTMLAttributes<HTMLInputElement>)} ref={fieldRef as Ref<HTMLInputElement>} value={value} {...events} />;
}
