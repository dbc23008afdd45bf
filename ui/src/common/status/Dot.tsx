// The small coloured dot of a status display; none without a tone.
import type { Tone } from '../../kit';

export function ToneDot({ tone }: { tone: Tone | null }) {
  return tone ? <span class={`dot ${tone}`} aria-hidden="true" /> : null;
}
