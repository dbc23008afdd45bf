// Whether a camera can talk, asked once per camera for five minutes and
// shared by every button and details panel that shows it.
import { useEffect, useState } from 'preact/hooks';
import type { TalkInfo } from '../../core/api';
import { useConsoleAccess, type CameraView } from '../../core/state';

export const TALK_INFO_MS = 300_000;

const cache = new Map<string, { at: number; answer: Promise<TalkInfo> }>();

export function askTalkInfo(cameraId: string, ask: (id: string) => Promise<TalkInfo>, now = Date.now()): Promise<TalkInfo> {
  const kept = cache.get(cameraId);
  if (kept && now - kept.at < TALK_INFO_MS) return kept.answer;
  const answer = ask(cameraId);
  cache.set(cameraId, { at: now, answer });
  answer.catch(() => {
    if (cache.get(cameraId)?.answer === answer) cache.delete(cameraId);
  });
  return answer;
}

export function useTalkInfo(cam: CameraView): TalkInfo | null {
  const { api } = useConsoleAccess();
  const [info, setInfo] = useState<TalkInfo | null>(null);
  useEffect(() => {
    setInfo(null);
    if (cam.status === 'offline') return;
    let gone = false;
    askTalkInfo(cam.id, api.talkInfo).then(
      (answer) => !gone && setInfo(answer),
      () => {
        // Unknown support shows no talk button.
      },
    );
    return () => {
      gone = true;
    };
  }, [api, cam.id, cam.status]);
  return info;
}

// The recorder's word for how a camera talks, as people read it; a Map, so a
// word such as "constructor" is just an unknown word.
const VIA = new Map([
  ['amcrest', 'Amcrest API'],
  ['onvif', 'ONVIF'],
]);

/** The "Two-way audio" row of a camera's details. */
export function talkSupportText(info: TalkInfo | null): string {
  if (!info) return '';
  const detail = info.detail ? `. ${info.detail}` : '';
  if (info.supported) return `Yes, through ${VIA.get(info.via ?? '') ?? (info.via || 'the camera')}${detail}`;
  return info.detail ? `No. ${info.detail}` : 'No';
}
