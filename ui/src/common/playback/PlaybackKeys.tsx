// The keyboard controls shared by every screen that plays footage.
import { useEffect, useRef } from 'preact/hooks';
import { isTypingTarget } from '../../kit';
import type { PlaybackController } from './usePlaybackController';

// Arrow keys step this far, and further with Shift.
export const KEY_STEP_MS = 10_000;
export const KEY_STEP_SHIFT_MS = 60_000;

export interface PlaybackKeysProps {
  controller: Pick<PlaybackController, 'act' | 'seek' | 'playingNow' | 'positionNow'>;
  dialogOpen: boolean;
  /** Keys the screen adds; answers whether it used the key. */
  extra?: (event: KeyboardEvent) => boolean;
}

const PRESSABLE = 'button, summary, a[href], [role="button"]';

/** Space or Enter on something pressable presses it, not the player. */
function pressesControl(event: KeyboardEvent): boolean {
  if (event.key !== ' ' && event.key !== 'Enter') return false;
  return event.target instanceof Element && event.target.closest(PRESSABLE) !== null;
}

export function playbackKey(
  event: KeyboardEvent,
  controller: PlaybackKeysProps['controller'],
  extra?: (event: KeyboardEvent) => boolean,
): boolean {
  const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
  switch (key) {
    case ' ':
    case 'k': {
      const play = !controller.playingNow();
      controller.act((t, now) => t.setPlaying(play, now));
      return true;
    }
    case 'ArrowLeft':
    case 'ArrowRight': {
      const step = (event.shiftKey ? KEY_STEP_SHIFT_MS : KEY_STEP_MS) * (key === 'ArrowLeft' ? -1 : 1);
      controller.seek(controller.positionNow() + step);
      return true;
    }
    case 'j':
      controller.act((t) => t.stepSpeed(-1));
      return true;
    case 'l':
      controller.act((t) => t.stepSpeed(1));
      return true;
    default:
      return extra?.(event) ?? false;
  }
}

export function PlaybackKeys({ controller, dialogOpen, extra }: PlaybackKeysProps) {
  const latest = useRef({ controller, dialogOpen, extra });
  latest.current = { controller, dialogOpen, extra };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const { controller, dialogOpen, extra } = latest.current;
      if (dialogOpen || isTypingTarget(event) || pressesControl(event)) return;
      if (playbackKey(event, controller, extra)) event.preventDefault();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);
  return null;
}
