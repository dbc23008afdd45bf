// Approving a screen over the real console state: what the code field keeps,
// what is refused, and what is sent.
import { cleanup, fireEvent, screen } from '@testing-library/preact';
import { afterEach, beforeAll, expect, it } from 'vitest';
import { loadCore } from '../core/testing';
import { renderWithConsole, settle } from '../common/testing/renderWithConsole';
import { AddScreenDialog } from './AddScreenDialog';

beforeAll(loadCore);
afterEach(cleanup);

const CAMERAS = [
  { id: 'c2', name: 'yard', display_name: 'Yard', source_url: 'rtsp://10.0.0.2/s', runtime: { available: true } },
  { id: 'c1', name: 'door', display_name: 'Door', source_url: 'rtsp://10.0.0.1/s', runtime: { available: true } },
];

it('keeps six digits of the code, refuses no cameras, and sends the cameras in the console order', async () => {
  const { sent } = await renderWithConsole(<AddScreenDialog onDone={() => {}} onClose={() => {}} />, {
    '/v1/cameras': { items: CAMERAS },
    'POST /v1/screens/requests/approve': { id: 's1', name: 'Hall' },
  });
  await settle();
  const code = screen.getByLabelText('Code') as HTMLInputElement;
  fireEvent.input(code, { target: { value: '1a2b3c4d5e6f7' } });
  expect(code.value).toBe('123 456');

  fireEvent.click(screen.getByLabelText('All cameras'));
  fireEvent.click(screen.getByRole('button', { name: 'Add screen' }));
  await settle();
  expect(screen.getByText('Choose at least one camera.')).toBeTruthy();
  expect(sent()).toEqual([]);

  fireEvent.click(screen.getByLabelText('Yard'));
  fireEvent.click(screen.getByLabelText('Door'));
  fireEvent.input(screen.getByLabelText('Name'), { target: { value: '  Hall  ' } });
  fireEvent.click(screen.getByRole('button', { name: 'Add screen' }));
  await settle();
  expect(sent()).toEqual([{ method: 'POST', path: '/v1/screens/requests/approve', body: { code: '123456', name: 'Hall', camera_ids: ['c1', 'c2'] } }]);
});
