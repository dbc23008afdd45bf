// The doorbell conversation's button and its transcript section.
import { BellRing, PhoneOff } from 'lucide-preact';
import { ConversationView } from '../../common';
import type { CameraView } from '../../core/state';
import { Button } from '../../kit';
import type { Doorbell } from './useDoorbell';

export function DoorbellButton({ cam, doorbell, talkSupported }: { cam: CameraView; doorbell: Doorbell; talkSupported: boolean }) {
  const { info, busy, start, end } = doorbell;
  if (!info) return null;
  if (info.active)
    return (
      <Button small variant="danger" icon={PhoneOff} busy={busy} title="Stop the assistant talking with the visitor" onClick={end}>
        End
      </Button>
    );
  if (info.available)
    return (
      <Button small icon={BellRing} busy={busy} title={`Have the assistant talk with whoever is at ${cam.name}`} onClick={start}>
        Talk to visitor
      </Button>
    );
  if (talkSupported && info.reason)
    return (
      <Button small icon={BellRing} disabled title={info.reason}>
        Talk to visitor
      </Button>
    );
  return null;
}

export function ConversationSection({ doorbell }: { doorbell: Doorbell }) {
  if (!doorbell.shown) return null;
  return (
    <section class="focus-section" aria-label="Conversation">
      <h3>Conversation</h3>
      <ConversationView conversation={doorbell.shown} />
    </section>
  );
}
