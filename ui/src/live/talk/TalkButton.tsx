// Push-to-talk: "Talk" opens the microphone and the recorder's audio
// socket; while live, "Stop talking" with a level bar. Each attempt has a
// number, so a callback of an attempt the user already left does nothing.
import { useEffect, useRef, useState } from 'preact/hooks';
import { Mic, MicOff } from 'lucide-preact';
import { useConsoleAccess, type CameraView } from '../../core/state';
import { Button, useToast } from '../../kit';
import { TalkFailure, TalkSession } from './talkSession';
import { useTalkInfo } from './talkSupport';
import './talk.css';

type TalkState = 'idle' | 'starting' | 'live';

export interface TalkButtonProps {
  cam: CameraView;
  /** Start at once, as soon as the camera's support is known (chosen from a tile). */
  auto?: boolean;
  onAutoUsed?: () => void;
}

export function TalkButton({ cam, auto, onAutoUsed }: TalkButtonProps) {
  const { backend } = useConsoleAccess();
  const toast = useToast();
  const info = useTalkInfo(cam);
  const [state, setState] = useState<TalkState>('idle');
  const [level, setLevel] = useState(0);
  const attempt = useRef(0);
  const session = useRef<TalkSession | null>(null);

  const stop = () => {
    attempt.current++;
    session.current?.release();
    session.current = null;
    setState('idle');
    setLevel(0);
  };
  const stopRef = useRef(stop);
  stopRef.current = stop;
  useEffect(() => () => stopRef.current(), [cam.id]);

  const start = () => {
    const mine = ++attempt.current;
    setState('starting');
    const talk = new TalkSession({
      onLevel: (l) => mine === attempt.current && setLevel(l),
      onEnd: (text) => {
        if (mine !== attempt.current) return;
        session.current = null;
        setState('idle');
        setLevel(0);
        if (text) toast(text, 'error');
      },
    });
    session.current = talk;
    talk.start(backend.talkUrl(cam.id)).then(
      () => {
        if (mine === attempt.current) setState('live');
        else talk.release();
      },
      (error: unknown) => {
        if (mine !== attempt.current) return;
        session.current = null;
        setState('idle');
        setLevel(0);
        toast(error instanceof TalkFailure ? error.message : 'Could not start talking.', 'error');
      },
    );
  };

  useEffect(() => {
    if (!auto || !info) return;
    onAutoUsed?.();
    if (info.supported && state === 'idle') start();
  }, [auto, info]);

  if (!info?.supported) return null;
  if (state === 'live') {
    return (
      <Button small variant="danger-solid" icon={MicOff} aria-pressed class="talk-live" onClick={stop}>
        Stop talking
        <span class="talk-level" aria-hidden="true">
          <span style={{ width: `${Math.round(level * 100)}%` }} />
        </span>
      </Button>
    );
  }
  return (
    <Button small icon={Mic} busy={state === 'starting'} title={`Speak through ${cam.name}`} onClick={start}>
      {state === 'starting' ? 'Connecting…' : 'Talk'}
    </Button>
  );
}
