// The assistant's chat in Debian's Chromium against the simulator: the page's
// main-thread time per token while a 2,000-token answer streams at 50 tokens a
// second, and the time to show a stored conversation of 500 messages.
import { expect, test } from '../ui/e2e/support/test';

const TOKENS = 2_000;
const MESSAGES = 500;

test('a long answer streamed, and a long conversation opened', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/assistant');
  await expect(page.getByLabel('Message to the assistant')).toBeVisible();

  // Streaming: main-thread work from the first word to the last, per token.
  await sim.control('POST', '/__sim/ai', { tokens: TOKENS, interval_ms: 20 });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration')!.value;
  };
  // The signed-in page's own work while nothing streams, for comparison.
  const idleFrom = await busy();
  await page.waitForTimeout(10_000);
  const idlePerSecond = ((await busy()) - idleFrom) / 10;
  const box = page.getByLabel('Message to the assistant');
  await box.fill('Write a long answer');
  const t0 = Date.now();
  const before = await busy();
  await box.press('Enter');
  // Looked for once a second, so the waiting itself costs the page next to nothing.
  await page.waitForFunction(
    (last) => !!document.querySelector('.chat-message.assistant .chat-text')?.textContent?.includes(last),
    `word${TOKENS - 1}`,
    { polling: 1_000, timeout: 300_000 },
  );
  const streamed = ((await busy()) - before) / TOKENS;
  const seconds = (Date.now() - t0) / 1000;
  const perToken = streamed - (idlePerSecond * seconds) / TOKENS;

  // Opening: from the address change to the last message drawn.
  await sim.control('POST', '/__sim/ai/conversations', { id: 'long', messages: MESSAGES });
  const openMs = await page.evaluate(
    (count) =>
      new Promise<number>((done) => {
        const t0 = performance.now();
        const check = () =>
          document.querySelectorAll('.chat-message').length === count ? done(performance.now() - t0) : requestAnimationFrame(check);
        location.hash = '#/assistant/c/long';
        requestAnimationFrame(check);
      }),
    MESSAGES,
  );
  console.log(`idle page: ${(idlePerSecond * 1000).toFixed(1)} ms a second; main-thread time per token: ${(streamed * 1000).toFixed(3)} ms, ${(perToken * 1000).toFixed(3)} ms beyond idle; 500 messages shown in ${openMs.toFixed(0)} ms`);
});
