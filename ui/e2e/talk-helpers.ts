// Chromium with a fake microphone playing a 440 Hz tone, for the tests that
// talk through a camera; the tone is made once by ffmpeg.
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const TONE = fileURLToPath(new URL('../../build/talk-tone.wav', import.meta.url));

/** The `test.use` options of a browser whose microphone plays the tone. */
export function withFakeMicrophone() {
  mkdirSync(fileURLToPath(new URL('../../build/', import.meta.url)), { recursive: true });
  execFileSync('ffmpeg', ['-y', '-loglevel', 'error', '-f', 'lavfi', '-i', 'sine=frequency=440:duration=10', '-ac', '1', '-ar', '48000', TONE]);
  return {
    permissions: ['microphone'],
    launchOptions: {
      executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
      args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream',
        `--use-file-for-fake-audio-capture=${TONE}`, '--autoplay-policy=no-user-gesture-required'],
    },
  };
}

export interface TalkRecord {
  camera: string;
  sample_rate: number;
  bytes: number;
  frames: number;
  odd_frames: number;
  close_code: number | null;
}
