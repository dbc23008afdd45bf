// "Privacy masks on video": where the camera's masks have effect, in words.
import { checkedAddress } from '../../core/address';
import type { ZoneSet } from '../../core/api';
import { dateTimeLabel, Button, Spinner } from '../../kit';

type Masking = NonNullable<ZoneSet['camera_masking']>;

export interface MaskingNoteProps {
  masking: Masking;
  polling: boolean;
  gaveUp: boolean;
  savedMasks: boolean;
  settingsLink: string | null;
  onAsk: () => void;
}

const asking = (
  <p class="zone-note">
    <Spinner /> Asking the camera whether it can black areas out itself…
  </p>
);

export function MaskingNote({ masking, polling, gaveUp, savedMasks, settingsLink, onAsk }: MaskingNoteProps) {
  const state = masking.state;
  const waiting = state === 'unknown' || state === 'checking';
  if (polling && waiting) return asking;
  if (!savedMasks) return null;
  if (gaveUp && waiting) return <p class="zone-note">The recorder has not been able to ask the camera yet. It will keep trying.</p>;
  const rectangles = masking.rectangle_only ? ' This camera only takes rectangles, so on its video each mask is the box around your shape.' : '';
  const link = settingsLink && (
    <a href={checkedAddress(settingsLink, null)} target="_blank" rel="noopener noreferrer">
      Open camera settings
    </a>
  );
  switch (state) {
    case 'on_camera':
      return (
        <p class="zone-note">
          {(masking.video_checked
            ? `Blacked out by the camera. The camera removes these areas itself, so they are missing from live video and from everything recorded since ${dateTimeLabel(masking.since)}. Footage recorded before that still contains them; this console covers them there.`
            : 'Given to the camera. The camera took these masks, but the recorder has not yet seen them blacked out in its live video, so this console still covers them there. It looks again every few minutes; if the video still shows the areas, this says so.') +
            rectangles}
        </p>
      );
    case 'pending':
    case 'ready':
      return (
        <p class="zone-note">
          Waiting for the camera. The recorder will hand these masks to the camera as soon as it can reach it. Until then they are blacked out
          in pictures and covered in this console, but the video itself still contains them.
        </p>
      );
    case 'unsupported':
    case 'failed':
      return (
        <div class="zone-note">
          <p>
            {'Hidden in pictures only. Every picture the recorder makes has these areas blacked out: stills, event pictures, alerts, what the assistant sees, pictures in exports. Video does not. Live video, recordings, downloaded clips and exported clips still contain them; this console only draws a cover over them, and other apps show them. '}
            {masking.detail ? `${masking.detail} ` : ''}
            To remove them from video, set a privacy mask on the camera's own page. {link}
          </p>
          <Button small onClick={onAsk}>
            Ask the camera again
          </Button>
        </div>
      );
    case 'checking':
      return asking;
    default:
      return (
        <div class="zone-note">
          <p>The recorder has not asked this camera yet whether it can black areas out itself.</p>
          <Button small onClick={onAsk}>
            Ask the camera
          </Button>
        </div>
      );
  }
}
