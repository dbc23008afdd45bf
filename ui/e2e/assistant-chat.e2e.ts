// The assistant's chat in Debian's Chromium against the recorder simulator:
// streamed answers however the records arrive, stop and go on, a refused
// resend retried, footage links, pictures shrunk to JPEG, and an approval.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from '@playwright/test';
import { expect, installClock, test } from './support/test';

const box = (page: Page) => page.getByLabel('Message to the assistant');

async function ask(page: Page, text: string) {
  await box(page).fill(text);
  await box(page).press('Enter');
}

/** A small PNG made by ffmpeg for this run. */
function png(dir: string, name: string): string {
  const file = join(dir, name);
  execFileSync('ffmpeg', ['-v', 'error', '-f', 'lavfi', '-i', 'color=c=red:s=64x48', '-frames:v', '1', '-y', file]);
  return file;
}

test('an answer cut across chunks with CR LF line ends shows whole', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/ai', { mode: 'split,crlf,not_json' });
  await signIn(page);
  await page.goto('/#/assistant');
  await ask(page, 'Who came by?');
  const answer = page.locator('.chat-message.assistant');
  await expect(answer.getByRole('heading', { name: 'Gate' })).toBeVisible();
  await expect(answer.locator('p').first()).toHaveText('A van stopped at the gate. See cam-front.');
  await expect(answer.locator('strong', { hasText: 'van' })).toBeVisible();
  await expect(answer.locator('li')).toHaveText(['It stayed 2 minutes', 'Then it left']);
  await expect(answer.getByText('Found 1 event')).toBeVisible();
  await expect(page).toHaveURL(/#\/assistant\/c\/conv-1$/);
});

test('a stopped answer goes on after the recorder refused once while stopping', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/ai', { mode: 'hold' });
  await signIn(page);
  await page.goto('/#/assistant');
  await ask(page, 'Look at the gate');
  await page.getByRole('button', { name: 'Stop' }).click();
  await expect(page.getByText('Stopped. Send a message to continue.')).toBeVisible();
  expect((await sim.requests('/v1/ai/conversations/conv-1/stop')).length).toBe(1);

  await sim.control('POST', '/__sim/ai', { mode: 'normal', conflicts: 1, answer: 'Going on now.' });
  await ask(page, 'Go on');
  await expect(page.getByText('Going on now.')).toBeVisible();
  const chats = (await sim.requests('/v1/ai/chat')).map((r) => r.json);
  expect(chats).toEqual([{ message: 'Look at the gate' }, { session_id: 'conv-1', message: 'Go on' }, { session_id: 'conv-1', message: 'Go on' }]);
});

test('a footage link in an answer opens playback of that camera', async ({ page, sim, signIn }) => {
  const at = '2026-01-02T03:04:05Z';
  await sim.control('POST', '/__sim/ai', { answer: `See [the van](#playback?camera=cam-front&at=${at}) and [this](javascript:alert(1)).` });
  await signIn(page);
  await page.goto('/#/assistant');
  await ask(page, 'Show me');
  await expect(page.locator('.chat-message.assistant a')).toHaveCount(0);
  await page.getByRole('button', { name: 'the van' }).click();
  await expect(page).toHaveURL(/#\/playback/);
});

test('a transparent picture pasted is sent as a JPEG over white', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/assistant');
  await box(page).evaluate(async (area) => {
    const canvas = document.createElement('canvas');
    canvas.width = 3000;
    canvas.height = 2000;
    const blob = await new Promise<Blob>((resolve) => canvas.toBlob((b) => resolve(b!), 'image/png'));
    const data = new DataTransfer();
    data.items.add(new File([blob], 'clear.png', { type: 'image/png' }));
    area.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  await expect(page.getByRole('button', { name: 'Remove picture 1' })).toBeVisible();
  await box(page).press('Enter');
  await expect(page.locator('.chat-message.assistant')).toContainText('Gate');
  const [sent] = await sim.requests('/v1/ai/chat');
  const image = (sent.json as { images: string[] }).images[0];
  const seen = await page.evaluate(async (base64) => {
    const img = new Image();
    img.src = `data:image/jpeg;base64,${base64}`;
    await img.decode();
    const canvas = document.createElement('canvas');
    canvas.width = img.naturalWidth;
    canvas.height = img.naturalHeight;
    const context = canvas.getContext('2d')!;
    context.drawImage(img, 0, 0);
    return { width: img.naturalWidth, height: img.naturalHeight, pixel: Array.from(context.getImageData(10, 10, 1, 1).data) };
  }, image);
  expect(seen.width).toBe(1568);
  expect(seen.height).toBe(1045);
  for (const channel of seen.pixel) expect(channel).toBeGreaterThan(250);
});

test('six pictures chosen attach four', async ({ page, signIn }) => {
  const dir = mkdtempSync(join(tmpdir(), 'assistant-'));
  const files = Array.from({ length: 6 }, (_, i) => ({ name: `p${i}.png`, mimeType: 'image/png', buffer: readFileSync(png(dir, `p${i}.png`)) }));
  await signIn(page);
  await page.goto('/#/assistant');
  await page.locator('.assistant-composer input[type=file]').setInputFiles(files);
  await expect(page.getByText('At most 4 pictures go with one message.')).toBeVisible();
  await expect(page.getByRole('button', { name: /^Remove picture/ })).toHaveCount(4);
  await expect(page.getByRole('button', { name: 'Attach a picture' })).toBeDisabled();
});

test('an approval asked in an answer is approved and followed while it installs', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/ai', {
    approval: { id: 'ap1', action: 'install_model', reason: 'To tell faces apart.', model: { name: 'Faces', size_bytes: 3_000_000 } },
  });
  await installClock(page);
  await signIn(page);
  await page.goto('/#/assistant');
  await ask(page, 'Can you recognise faces?');
  const card = page.locator('.chat-card.approval');
  await expect(card).toContainText('Install Faces?');
  await card.getByRole('button', { name: 'Approve' }).click();
  await expect(card.getByText('Downloading 0 %')).toBeVisible();
  await page.clock.runFor(2_000);
  await expect(card.getByText('Downloading 33 %')).toBeVisible();
  await page.clock.runFor(4_000);
  await expect(card.getByText('It is installed.')).toBeVisible();
});
