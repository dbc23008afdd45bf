// Recorded playback in Debian's Chromium against the simulator's footage:
// the time from a seek to the first new frame, beside the time a bare
// media-source page needs to fetch, append and show the same window; and
// how much the source buffer holds over a minute at 1×, 4× and 16×.
import { test } from '../ui/e2e/support/test';
import { buildHarness, footage, openScene, reach } from '../ui/e2e/fixtures/playback-harness';

const ROUNDS = 12;
// Media time 0 lies this long before the start position.
const ORIGIN_BEFORE_S = 691_200;
// The heavy footage's bit rate, for turning buffered seconds into bytes.
const HEAVY_MBIT = 4;

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[xs.length >> 1];

test('seek to the first new frame, and the buffer at three speeds', async ({ page, request }) => {
  const harness = await buildHarness();
  const { base } = await footage(request);
  const start = base + 1_400_000;
  await openScene(page, harness, { cameras: ['cam-front'], driver: 'cam-front', startMs: start });
  await reach(page, start + 2_000, 30_000);

  const seeks: number[] = [];
  const bare: number[] = [];
  for (let i = 0; i < ROUNDS; i++) {
    // Far from anything buffered, on footage that is recorded.
    const to = start + 120_000 + i * 90_000 + 500;
    seeks.push(
      await page.evaluate(
        ([to, target]) =>
          new Promise<number>((done) => {
            const h = window.harness!;
            const video = h.driverVideo!;
            const t0 = performance.now();
            const frame = (now: number, meta: VideoFrameCallbackMetadata) =>
              Math.abs(meta.mediaTime - target) < 1.5 ? done(now - t0) : video.requestVideoFrameCallback(frame);
            video.requestVideoFrameCallback(frame);
            h.controller.seek(to);
          }),
        [to, ORIGIN_BEFORE_S + (to - start) / 1000] as const,
      ),
    );
    const token = await page.evaluate(() => (JSON.parse(localStorage.getItem('torvena.session')!) as { token: string }).token);
    const url = `/playback/get?path=front_door&start=${encodeURIComponent(new Date(to + 30_000).toISOString())}&duration=15&format=fmp4&access_token=${encodeURIComponent(token)}`;
    bare.push(
      await page.evaluate(
        (url) =>
          new Promise<number>((done, failed) => {
            const video = document.createElement('video');
            video.muted = true;
            document.body.append(video);
            const source = new MediaSource();
            video.src = URL.createObjectURL(source);
            const t0 = performance.now();
            source.addEventListener('sourceopen', async () => {
              try {
                const bytes = await (await fetch(url)).arrayBuffer();
                const buffer = source.addSourceBuffer('video/mp4; codecs="avc1.64001E,mp4a.40.2"');
                buffer.timestampOffset = 100;
                buffer.appendBuffer(bytes);
                await new Promise((r) => buffer.addEventListener('updateend', r, { once: true }));
                video.currentTime = buffer.buffered.start(0);
                video.requestVideoFrameCallback((now) => {
                  done(now - t0);
                  URL.revokeObjectURL(video.src);
                  video.remove();
                });
                await video.play();
              } catch (error) {
                failed(error);
              }
            });
          }),
        url,
      ),
    );
  }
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
  console.log(`seek to the first new frame: median ${median(seeks).toFixed(0)} ms (${seeks.map((x) => x.toFixed(0)).join(', ')})`);
  console.log(`bare page, fetch + append + first frame: median ${median(bare).toFixed(0)} ms (${bare.map((x) => x.toFixed(0)).join(', ')})`);
  console.log(`source buffer over a minute at 4 Mbit/s:\n  ${sizes.join('\n  ')}`);
});
