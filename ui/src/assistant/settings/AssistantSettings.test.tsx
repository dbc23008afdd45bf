import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Extension } from '../../core/api/extensions';
import { ToastProvider } from '../../kit';
import { AssistantSettings } from './AssistantSettings';

const ext = (id: string, section: string, name: string): Extension => ({
  id,
  name,
  summary: '',
  section,
  enabled: false,
  settings: {},
  requirements: [],
  status: { state: 'off' },
});
const api = {
  extensions: vi.fn(async (): Promise<Extension[]> => [ext('mqtt', 'smart_home', 'Smart home'), ext('ai_assistant', 'ai_assistant', 'AI assistant')]),
  aiConnections: vi.fn(async () => []),
  aiProviders: vi.fn(async () => []),
};
let writer = true;
const goAssistant = vi.fn();
vi.mock('../../core/state', () => ({
  useConsoleAccess: () => ({ api, can: () => writer }),
  useConsoleNavigation: () => ({ goAssistant }),
}));

afterEach(() => {
  cleanup();
  vi.clearAllMocks();
  writer = true;
});

const mount = () =>
  render(
    <ToastProvider>
      <AssistantSettings onChange={vi.fn()} />
    </ToastProvider>,
  );

describe('AssistantSettings', () => {
  it('shows only the assistant’s own extensions and leads to its Activity', async () => {
    mount();
    expect(await screen.findByText('AI assistant')).toBeTruthy();
    expect(screen.queryByText('Smart home')).toBeNull();
    expect(screen.queryByText('Only an administrator can change these.')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Open Activity' }));
    expect(goAssistant).toHaveBeenCalledWith('chat', 'activity');
    expect(screen.getByRole('link', { name: 'Extensions, Models' }).getAttribute('href')).toBe('#/extensions');
  });

  it('tells a reader that only an administrator can change it', async () => {
    writer = false;
    mount();
    expect(await screen.findByText('Only an administrator can change these.')).toBeTruthy();
    expect(await screen.findByText('Not connected yet. An administrator can connect it.')).toBeTruthy();
  });

  it('says when the recorder has no assistant, and offers to try again after a failure', async () => {
    api.extensions.mockRejectedValueOnce(new Error('Cannot reach the recorder.'));
    api.extensions.mockResolvedValueOnce([ext('mqtt', 'smart_home', 'Smart home')]);
    mount();
    fireEvent.click(await screen.findByRole('button', { name: 'Try again' }));
    expect(await screen.findByText('No assistant')).toBeTruthy();
    expect(screen.getByText('This recorder has no AI assistant.')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Open Activity' })).toBeNull();
  });
});
