// Recorded playback in Debian's Chromium against the simulator's footage:
// a seek far from anything buffered, from the key that asks for it to the
// first frame of the new position, beside a bare media-source page whose
// element and source are just as ready and which on its key fetches, appends
// and shows a window of the same footage; rounds interleaved, medians
// compared, and the windows each seek of the console asked for. Then how much
// the source buffer holds over a minute at 1×, 4× and 16×.
import type { Page } from '@playwright/test';
import { test } from '../ui/e2e/support/test';
import { buildHarness, footage, openScene, reach, windowsAsked, type WindowAsked } from '../ui/e2e/fixtures/playback-harness';

const ROUNDS = 15;
// Shift+Right seeks a minute on: beyond the 25 s the player keeps ahead.
const STEP_MS = 60_000;
// The heavy footage's bit rate, for turning buffered seconds into bytes.
const HEAVY_MBIT = 4;
const MIME = 'video/mp4; codecs="avc1.64001E,mp4a.40.2"';

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
const list = (xs: number[]) => xs.map((x) => x.toFixed(0)).join(', ');

interface Seek {
  /** From the key's event to the first frame of the new position (ms). */
  ms: number;
  keyAt: number;
  frameAt: number;
}

/**
 * Presses `key` (a modifier first, as in "Shift+ArrowRight") and waits for the
 * first frame at least 30 s of media time past where the element was; timed
 * from the key's own event, not the modifier's.
 */
async function timedSeek(page: Page, key: string, video: string): Promise<Seek> {
  const shown = page.evaluate(
    ({ video, key }) =>
      new Promise<Seek>((done) => {
        const element = document.querySelector<HTMLVideoElement>(video)!;
        const onKey = (event: KeyboardEvent) => {
          if (event.key !== key) return;
          window.removeEventListener('keydown', onKey, true);
          const from = element.currentTime;
          const keyAt = Date.now();
          const frame = (now: number, meta: VideoFrameCallbackMetadata) => {
            if (meta.mediaTime > from + 30) done({ ms: now - event.timeStamp, keyAt, frameAt: Date.now() });
            else element.requestVideoFrameCallback(frame);
          };
          element.requestVideoFrameCallback(frame);
        };
        window.addEventListener('keydown', onKey, true);
      }),
    { video, key: key.split('+').at(-1)! },
  );
  // The listener is in place once the page has run the script above.
  await page.evaluate(() => 0);
  await page.keyboard.press(key);
  return shown;
}

/** A bare page with one element and one open source, its codec's buffer made and a first window playing. */
async function openAnchor(page: Page, windowUrl: (startMs: number) => string, startMs: number): Promise<void> {
  await page.goto('/');
  await page.evaluate(
    async ({ mime, first }) => {
      document.body.replaceChildren();
      const video = document.createElement('video');
      video.id = 'anchor';
      video.muted = true;
      document.body.append(video);
      const source = new MediaSource();
      video.src = URL.createObjectURL(source);
      await new Promise((opened) => source.addEventListener('sourceopen', opened, { once: true }));
      const buffer = source.addSourceBuffer(mime);
      buffer.mode = 'segments';
      const append = async (url: string, offset: number) => {
        const bytes = await (await fetch(url)).arrayBuffer();
        buffer.timestampOffset = offset;
        buffer.appendBuffer(bytes);
        await new Promise((appended) => buffer.addEventListener('updateend', appended, { once: true }));
      };
      await append(first, 0);
      await video.play();
      // Its key: the window of footage a minute on, placed a minute on.
      let next = 0;
      window.addEventListener('keydown', async (event) => {
        if (event.key !== 'b') return;
        next += 60;
        await append((window as unknown as { anchorUrl: (s: number) => string }).anchorUrl(next), next);
        const ranges = buffer.buffered;
        for (let i = 0; i < ranges.length; i++) if (ranges.end(i) > next + 1) video.currentTime = Math.max(next, ranges.start(i));
        await video.play();
      });
    },
    { mime: MIME, first: windowUrl(startMs) },
  );
}

test('seek from the key to the first new frame, and the buffer at three speeds', async ({ page, context, request }) => {
  const harness = await buildHarness();
  const { base } = await footage(request);
  const start = base + 1_400_000;
  await openScene(page, harness, { cameras: ['cam-front'], driver: 'cam-front', startMs: start });
  await reach(page, start + 2_000, 30_000);

  // The anchor plays the same footage further on (the console's seeks stay before it).
  const token = await page.evaluate(() => (JSON.parse(localStorage.getItem('torvena.session')!) as { token: string }).token);
  const anchorStart = base + 2_400_000;
  const windowUrl = (startMs: number) =>
    `/playback/get?path=front_door&start=${encodeURIComponent(new Date(startMs).toISOString())}&duration=15&format=fmp4&access_token=${encodeURIComponent(token)}`;
  const anchor = await context.newPage();
  await openAnchor(anchor, windowUrl, anchorStart);
  // Its addresses are made in the page, so nothing leaves it while it is timed.
  await anchor.evaluate(
    ({ prefix, anchorStart, suffix }) => {
      (window as unknown as { anchorUrl: (s: number) => string }).anchorUrl = (s) =>
        `${prefix}${encodeURIComponent(new Date(anchorStart + s * 1000).toISOString())}${suffix}`;
    },
    { prefix: '/playback/get?path=front_door&start=', anchorStart, suffix: `&duration=15&format=fmp4&access_token=${encodeURIComponent(token)}` },
  );

  const console_: number[] = [];
  const bare: number[] = [];
  const asked: number[] = [];
  const outside: WindowAsked[] = [];
  for (let i = 0; i < ROUNDS; i++) {
    await page.bringToFront();
    const target = (await page.evaluate(() => window.harness!.controller.positionNow())) + STEP_MS;
    const seek = await timedSeek(page, 'Shift+ArrowRight', '#driver');
    console_.push(seek.ms);
    await reach(page, target + 2_000, 30_000);
    // Before the anchor's round, every window asked since the key is the console's.
    const log = (await windowsAsked(request, 'front_door')).filter((w) => w.at_ms >= seek.keyAt - 5);
    asked.push(log.filter((w) => w.at_ms <= seek.frameAt).length);
    outside.push(...log.filter((w) => w.start_ms < target - 1_000));
    await anchor.bringToFront();
    bare.push((await timedSeek(anchor, 'b', '#anchor')).ms);
  }
  await anchor.close();

  const sizes: string[] = [];
  for (const speed of [1, 4, 16]) {
    await openScene(page, harness, { cameras: ['cam-heavy'], driver: 'cam-heavy', startMs: base + 60_000 });
    await reach(page, base + 61_000, 30_000);
    await page.evaluate((speed) => window.harness!.controller.act((t) => t.setSpeed(speed)), speed);
    let most = 0;
    for (let s = 0; s < 60; s += 2) {
      await page.waitForTimeout(2_000);
      const held = await page.evaluate(() => {
        const b = window.harness!.driverVideo!.buffered;
        let sum = 0;
        for (let i = 0; i < b.length; i++) sum += b.end(i) - b.start(i);
        return sum;
      });
      most = Math.max(most, held);
    }
    const refusals = await page.evaluate(() => window.__playbackProbe!.quotaRefusals);
    sizes.push(`${speed}×: at most ${most.toFixed(0)} s buffered ≈ ${((most * HEAVY_MBIT) / 8).toFixed(0)} MB, ${refusals} refused appends`);
  }
  await harness.close();
  console.log(`seek, key to the first new frame: median ${median(console_).toFixed(0)} ms (${list(console_)})`);
  console.log(`bare page, key to fetch + append + first frame: median ${median(bare).toFixed(0)} ms (${list(bare)})`);
  console.log(`ratio of the medians: ${(median(console_) / median(bare)).toFixed(2)}`);
  console.log(`windows asked from the key to the first frame: ${asked.join(', ')}; windows asked behind a seek's target: ${outside.length}`);
  console.log(`source buffer over a minute at 4 Mbit/s:\n  ${sizes.join('\n  ')}`);
});
