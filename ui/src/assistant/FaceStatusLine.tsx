// Whether the assistant can recognise faces on this recorder, in one line.
import type { AIMemory } from '../core/api/ai';
import { useConsoleNavigation } from '../core/state';
import { Notice } from '../kit';

function OpenExtensions() {
  const { go } = useConsoleNavigation();
  return (
    <button type="button" class="link" onClick={() => go('extensions')}>
      Open Extensions
    </button>
  );
}

export function FaceStatusLine({ face, confirmedPeople }: { face: AIMemory['face']; confirmedPeople: number }) {
  switch (face.state) {
    case 'ready':
      return (
        <p class="face-status">
          <span class="dot ok" aria-hidden="true" />
          Face recognition is on.{' '}
          {confirmedPeople === 0
            ? 'Add a person with a clear picture of their face, and they are recognised when a camera sees them.'
            : 'When a person is detected, their face is compared on this recorder with the people below. Nothing is sent anywhere.'}
        </p>
      );
    case 'not_installed':
      return (
        <p class="face-status">
          <span class="dot neutral" aria-hidden="true" />
          Install the face model under Extensions {'>'} Models to turn face recognition on. <OpenExtensions />
        </p>
      );
    case 'detection_off':
      return (
        <p class="face-status">
          <span class="dot warn" aria-hidden="true" />
          Face recognition needs local detection to be on. <OpenExtensions />
        </p>
      );
    case 'starting':
      return (
        <p class="face-status">
          <span class="dot warn" aria-hidden="true" />
          Face recognition is starting.
        </p>
      );
    default:
      return <Notice tone="danger">{face.detail || 'Face recognition is not working.'}</Notice>;
  }
}
