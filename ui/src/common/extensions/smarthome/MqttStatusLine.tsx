// The broker connection in one line, where the card's own status does not
// already say it.
import { Check } from 'lucide-preact';
import type { Extension, MqttStatus } from '../../../core/api/extensions';
import { useNow } from '../../../core/loaders';
import { Notice } from '../../../kit';
import { statusLine } from './mqttRules';

// "Today" changes at midnight; a minute late is soon enough.
const DAY_CHECK_MS = 60_000;

export function MqttStatusLine({ status, cardStatus }: { status: MqttStatus; cardStatus: Extension['status'] }) {
  const now = useNow(DAY_CHECK_MS);
  const line = statusLine(status, cardStatus, now);
  if (!line) return null;
  if (line.tone === 'danger') return <Notice tone="danger">{line.text}</Notice>;
  return (
    <p class="mqtt-status">
      {line.tone === 'ok' && <Check size={14} aria-hidden="true" />}
      {line.text}
    </p>
  );
}
