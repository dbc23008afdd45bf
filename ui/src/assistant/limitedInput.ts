// Memory's limits count code points, as people count characters; a native
// maxLength counts UTF-16 units and would stop an emoji-rich name early.
import { codePoints } from './profileRules';

/** The field's text cut to `limit` code points; the field is cut too, so it never shows more. */
export function within(field: HTMLInputElement | HTMLTextAreaElement, limit: number): string {
  const text = field.value;
  if (codePoints(text) <= limit) return text;
  const cut = Array.from(text).slice(0, limit).join('');
  field.value = cut;
  return cut;
}
