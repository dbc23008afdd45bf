// Remote access paired under the page clock, its viewers, and audit-log
// forwarding, against the simulated recorder.
import { expect, installClock, shot, test } from './support/test';

test('remote access is paired, watched over and turned off', async ({ page, sim, signIn }) => {
  await signIn(page);
  await installClock(page);
  await page.goto('/#/settings/remote');
  const card = page.locator('.card', { has: page.getByRole('heading', { name: 'Remote access', exact: true }) });
  await expect(card).toContainText('Remote access is off. This recorder can be opened on your own network only.');
  await card.getByRole('button', { name: 'Turn on remote access' }).click();

  await expect(card.getByLabel('Pairing code', { exact: true })).toHaveText('TV4001');
  const claim = card.getByRole('link', { name: 'app.torvena.com' });
  await expect(claim).toHaveAttribute('href', 'https://app.torvena.com/claim?code=TV4001');
  await expect(claim).toHaveAttribute('rel', 'noopener noreferrer');
  await expect(card.getByRole('img', { name: /QR code/ })).toBeVisible();
  await expect(card).toContainText(/It is good for (10:00|9:5\d) more\./);
  await page.clock.runFor(65_000);
  await expect(card).toContainText(/It is good for (8:55|8:5[0-4]|8:4\d) more\./);
  await shot(page, 'settings-remote-pairing');

  // The code runs out while the recorder still says it is pairing.
  await sim.advance('remote', { expire: true });
  await page.clock.runFor(2_000);
  await expect(card).toContainText('The pairing code is no longer valid. Get a new code to add this recorder to your Torvena account.');
  await card.getByRole('button', { name: 'Get a new code' }).click();
  await expect(card.getByLabel('Pairing code', { exact: true })).toHaveText('TV4002');

  await sim.control('POST', '/__sim/remote', {
    sessions: [
      { id: 'rs-1', name: 'Sam', email: 'sam@example.net', role: 'viewer', path: 'relay', peer_addr: '198.51.100.7', started_at: new Date().toISOString() },
    ],
  });
  await sim.advance('remote', { connect: true });
  await page.clock.runFor(2_000);
  await expect(card).toContainText('Connected');
  await expect(card).toContainText('Pat Owner (pat@example.net)');
  const viewers = page.locator('.card', { has: page.getByRole('heading', { name: 'Connected now' }) });
  await expect(viewers.locator('tbody tr')).toContainText('Samsam@example.net');
  await expect(viewers.getByText('Relayed')).toHaveAttribute('title', 'A direct connection was not possible, so video passes through Torvena’s relay.');
  await sim.control('POST', '/__sim/remote', { sessions: [] });
  await viewers.getByRole('button', { name: 'Disconnect' }).click();
  await expect(viewers).toContainText('Nobody is connected remotely');

  await card.getByRole('switch', { name: 'Notifications on phones and browsers' }).click();
  await expect(page.getByText('Notifications to phones and browsers turned off')).toBeVisible();

  await sim.control('POST', '/__sim/remote', { reachable: false });
  await card.getByRole('button', { name: 'Turn off remote access' }).click();
  const confirm = page.getByRole('dialog', { name: 'Turn off remote access?' });
  await expect(confirm).toContainText('This removes the recorder from the Torvena account pat@example.net and disconnects everyone');
  await confirm.getByRole('button', { name: 'Turn off' }).click();
  await expect(page.getByText('The recorder could not reach Torvena. Check that it has internet access, then try again.')).toBeVisible();
  await sim.control('POST', '/__sim/remote', { reachable: true });
  await card.getByRole('button', { name: 'Turn off remote access' }).click();
  await confirm.getByRole('button', { name: 'Turn off' }).click();
  await expect(page.getByText('Remote access turned off')).toBeVisible();
  await expect(card).toContainText('Remote access is off.');

  const bodies = (await sim.requests('/v1/remote-access')).filter((r) => r.method === 'POST').map((r) => r.json);
  expect(bodies).toEqual([{ enabled: true }, { notifications: false }, { enabled: false }, { enabled: false }]);
});

test('a recorder without remote access says so', async ({ page, sim, signIn }) => {
  await sim.script({ path: '/v1/remote-access', missing: true });
  await signIn(page);
  await page.goto('/#/settings/remote');
  await expect(page.getByText('This recorder’s software does not offer remote access yet.')).toBeVisible();
});

test('the audit log goes to a syslog server', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/settings/audit');
  const card = page.locator('.card', { has: page.getByRole('heading', { name: 'Syslog server' }) });
  const server = card.getByLabel('Server');
  const port = card.getByLabel('Port');
  await expect(card.getByText('Enter the server’s name or address.')).toHaveCount(0);
  await card.getByRole('button', { name: 'TLS (encrypted)' }).click();
  await expect(port).toHaveValue('6514');
  await port.fill('1514');
  await card.getByRole('button', { name: 'UDP' }).click();
  await expect(port).toHaveValue('1514');
  await server.fill('tcp://logs.example.net');
  await expect(card).toContainText('Enter a name or an address only, without tcp:// or a path.');
  await expect(card.getByRole('button', { name: 'Send test message' })).toBeDisabled();

  await server.fill('unreachable.example.net');
  await card.getByRole('button', { name: 'Send test message' }).click();
  await expect(page.getByText('Test failed: connection refused')).toBeVisible();
  await server.fill(' logs.example.net ');
  await card.getByRole('switch', { name: 'Send to a syslog server' }).click();
  await expect(page.getByText('Sending the audit log to your syslog server')).toBeVisible();
  await expect(card).toContainText(`${(1200).toLocaleString('en-US')} entries sent since the recorder started.`);
  const puts = (await sim.requests('/v1/audit/forwarding')).filter((r) => r.method === 'PUT').map((r) => r.json);
  expect(puts).toEqual([{ syslog: { enabled: true, host: 'logs.example.net', port: 1514, protocol: 'udp' }, cloud: { enabled: false } }]);

  const cloud = page.locator('.card', { has: page.getByRole('heading', { name: 'Torvena', exact: true }) });
  await expect(cloud.getByRole('switch', { name: 'Keep a copy in Torvena' })).toBeDisabled();
  await expect(cloud).toContainText('This recorder is not in a Torvena account yet. Turn on Remote access in the section above first, then come back here.');
});
