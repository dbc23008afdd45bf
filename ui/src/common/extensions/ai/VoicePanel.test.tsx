import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { AIVoice } from '../../../core/api/ai';
import { ToastProvider } from '../../../kit';
import { VoicePanel } from './VoicePanel';

let voice: AIVoice = { service: 'builtin' };
const api = {
  aiVoice: vi.fn(async () => voice),
  putAIVoice: vi.fn(async (body: Record<string, unknown>) => {
    if (body.api_key === 'bad') throw new Error('the voice service refused this key');
    voice = body.api_key
      ? { service: 'elevenlabs', key_last4: String(body.api_key).slice(-4), voice_id: 'v-old', voice_name: 'Old voice' }
      : { ...voice, voice_id: String(body.voice_id), voice_name: 'Aria' };
    return voice;
  }),
  aiVoiceChoices: vi.fn(async () => [
    { id: 'v-aria', name: 'Aria', about: 'calm and warm' },
    { id: 'v-bram', name: 'Bram' },
  ]),
  deleteAIVoice: vi.fn(async () => ({})),
};
vi.mock('../../../core/state', () => ({ useConsoleAccess: () => ({ api }) }));

afterEach(() => {
  cleanup();
  vi.clearAllMocks();
  voice = { service: 'builtin' };
});

const mount = (readOnly = false) =>
  render(
    <ToastProvider>
      <VoicePanel readOnly={readOnly} />
    </ToastProvider>,
  );

describe('VoicePanel', () => {
  it('connects the voice service with a key sent once, keeps a refused key in the form, and offers the account’s voices', async () => {
    mount();
    fireEvent.click(await screen.findByRole('button', { name: 'Use ElevenLabs' }));
    const field = screen.getByLabelText<HTMLInputElement>('ElevenLabs API key');
    expect(document.activeElement).toBe(field);
    expect([field.type, field.autocomplete]).toEqual(['password', 'new-password']);

    fireEvent.input(field, { target: { value: 'bad' } });
    fireEvent.click(screen.getByRole('button', { name: 'Connect' }));
    expect(await screen.findByText('the voice service refused this key')).toBeTruthy();
    expect(field.value).toBe('bad');

    fireEvent.input(field, { target: { value: '  el-key-5678 ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Connect' }));
    expect(await screen.findByText('ElevenLabs · key ending 5678')).toBeTruthy();
    expect(api.putAIVoice).toHaveBeenLastCalledWith({ api_key: 'el-key-5678' });
    expect(screen.getByText('ElevenLabs connected')).toBeTruthy();
    expect(screen.queryByLabelText('ElevenLabs API key')).toBeNull();

    const choice = await screen.findByLabelText<HTMLSelectElement>('ElevenLabs voice');
    await waitFor(() => expect([...choice.options].map((o) => o.text)).toEqual(['Old voice', 'Aria · calm and warm', 'Bram']));
    fireEvent.change(choice, { target: { value: 'v-aria' } });
    expect(await screen.findByText('Voice changed')).toBeTruthy();
    expect(api.putAIVoice).toHaveBeenLastCalledWith({ voice_id: 'v-aria' });
  });

  it('shows a reader the voice in use without asking for the account’s voices', async () => {
    voice = { service: 'elevenlabs', key_last4: '5678', voice_id: 'v-aria', voice_name: 'Aria' };
    mount(true);
    expect(await screen.findByText('ElevenLabs · key ending 5678 · Aria')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Replace key' })).toBeNull();
    expect(api.aiVoiceChoices).not.toHaveBeenCalled();
  });
});
