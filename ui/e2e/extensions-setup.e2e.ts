// Extensions in Debian's Chromium against the recorder simulator: a camera
// bridge switched on, set up and then running; the assistant connected with
// an API key that is sent once and never shown again but for its last four
// characters.
import type { Page } from '@playwright/test';
import { expect, test } from './support/test';

const card = (page: Page, name: string) => page.locator('.card', { has: page.getByRole('heading', { name: new RegExp(`^${name} `) }) });

test('an extension is switched on, set up, and then runs', async ({ page, sim, signIn }) => {
  await signIn(page, 'admin');
  await page.goto('/#/extensions');
  await expect(page.getByRole('heading', { name: 'Camera bridges' })).toBeVisible();
  await expect(page.getByRole('link', { name: 'Assistant, Settings' })).toHaveAttribute('href', '#/assistant/settings');
  // The assistant is set up in its own screen, not here.
  await expect(page.getByRole('heading', { name: /^AI assistant/ })).toHaveCount(0);

  const bridge = card(page, 'Camera bridge');
  await bridge.getByRole('switch', { name: 'Camera bridge: off' }).click();
  await expect(page.getByText('Camera bridge is on')).toBeVisible();
  await expect(bridge.getByText('Needs setup')).toBeVisible();
  await expect(bridge.getByText('Enter “Address of the other system” and save.')).toBeVisible();

  await bridge.getByLabel('Port').fill('12.5');
  await expect(bridge.getByText('Enter a whole number from 1 to 65535.')).toBeVisible();
  await expect(bridge.getByRole('button', { name: 'Save' })).toBeDisabled();
  await bridge.getByLabel('Port').fill('8554');
  await bridge.getByLabel('Address of the other system').fill('  10.0.0.5 ');
  await bridge.getByRole('button', { name: 'Save' }).click();
  await expect(page.getByText('Saved')).toBeVisible();
  await expect(bridge.getByText('On', { exact: true })).toBeVisible();
  await expect(bridge.getByRole('button', { name: 'Save' })).toHaveCount(0);
  await expect(bridge.getByText('Running since')).toBeVisible();

  const patches = (await sim.requests('/v1/extensions/camera_bridge')).map((r) => r.json);
  expect(patches).toEqual([{ enabled: true }, { settings: { host: '10.0.0.5', port: 8554 } }]);
});

test('the assistant is connected with a key sent once, switched on, and shows only the key’s last four characters', async ({ page, sim, signIn }) => {
  const key = 'sk-test-7f3a9c1e5b2d1234';
  await signIn(page, 'admin');
  await page.goto('/#/assistant/settings');
  const assistant = card(page, 'AI assistant');
  await expect(assistant.getByLabel('Provider')).toHaveValue('cloud');
  await expect(assistant.getByRole('switch')).toHaveCount(0);
  const field = assistant.getByLabel('API key', { exact: true });
  await expect(field).toHaveAttribute('type', 'password');
  await expect(field).toHaveAttribute('autocomplete', 'new-password');
  await expect(assistant.getByRole('button', { name: 'Connect' })).toBeDisabled();
  await field.fill(key);
  await assistant.getByRole('button', { name: 'Connect' }).click();

  await expect(page.getByText('Connected', { exact: true })).toBeVisible();
  await expect(assistant.getByText('Connected to Cloud models · key ending 1234')).toBeVisible();
  await expect(assistant.getByRole('button', { name: 'Replace key' })).toBeFocused();
  await expect(assistant.getByRole('switch', { name: 'AI assistant: on' })).toBeVisible();
  await expect(assistant.getByText('Built-in voice · runs on this recorder, no key needed')).toBeVisible();
  await expect(assistant.getByLabel('Model', { exact: true })).toHaveValue('fast-1');

  const created = await sim.requests('/v1/ai/connections');
  expect(created.filter((r) => r.method === 'POST').map((r) => r.json)).toEqual([{ provider: 'cloud', api_key: key }]);
  expect((await sim.requests('/v1/extensions/ai_assistant')).map((r) => r.json)).toEqual([{ enabled: true }]);
  // The key is nowhere but in what was sent: not in the page, its fields, the address or storage.
  expect(await page.content()).not.toContain(key);
  expect(await page.evaluate(() => [...document.querySelectorAll('input')].map((i) => i.value).join(' '))).not.toContain(key);
  const stored = await page.evaluate(() => JSON.stringify({ ...localStorage }) + JSON.stringify({ ...sessionStorage }) + location.href);
  expect(stored).not.toContain('7f3a9c');

  await assistant.getByRole('button', { name: 'Replace key' }).click();
  await expect(assistant.getByLabel('New API key')).toBeFocused();
  await assistant.getByLabel('New API key').fill('sk-other-9876');
  await assistant.getByRole('button', { name: 'Replace key' }).click();
  await expect(page.getByText('Key replaced')).toBeVisible();
  await expect(assistant.getByText('Connected to Cloud models · key ending 9876')).toBeVisible();
  const replaced = (await sim.requests()).filter((r) => r.method === 'PATCH' && r.path.startsWith('/v1/ai/connections/'));
  expect(replaced.map((r) => r.json)).toEqual([{ api_key: 'sk-other-9876' }]);

  await assistant.getByRole('button', { name: 'Remove' }).click();
  await page.getByRole('dialog', { name: 'Remove the connection?' }).getByRole('button', { name: 'Remove' }).click();
  await expect(page.getByText('Connection removed')).toBeVisible();
  await expect(assistant.getByLabel('Provider')).toBeFocused();
  await expect(assistant.getByRole('switch')).toHaveCount(0);
});

test('a recorder that refuses to switch the assistant on after connecting says so on its card', async ({ page, sim, signIn }) => {
  await sim.script({ path: '/v1/extensions/ai_assistant', method: 'PATCH', status: 409, json: { error: 'the assistant is being updated' }, times: 1 });
  await signIn(page, 'admin');
  await page.goto('/#/assistant/settings');
  const assistant = card(page, 'AI assistant');
  await assistant.getByLabel('Provider').selectOption('local');
  await expect(assistant.getByLabel('API key (optional)')).toBeVisible();
  await assistant.getByLabel('Address').fill('http://192.168.1.20:11434');
  await assistant.getByRole('button', { name: 'Connect' }).click();
  await expect(
    assistant.getByText('Connected, but the assistant could not be switched on. Try the switch above. (The assistant is being updated)'),
  ).toBeVisible();
  await expect(assistant.getByText('Connected to Local server · on this network')).toBeVisible();
  const created = (await sim.requests('/v1/ai/connections')).filter((r) => r.method === 'POST');
  expect(created.map((r) => r.json)).toEqual([{ provider: 'local', base_url: 'http://192.168.1.20:11434' }]);

  await assistant.getByRole('switch', { name: 'AI assistant: off' }).click();
  await expect(assistant.getByRole('switch', { name: 'AI assistant: on' })).toBeVisible();
  await expect(assistant.getByText(/could not be switched on/)).toHaveCount(0);
});
