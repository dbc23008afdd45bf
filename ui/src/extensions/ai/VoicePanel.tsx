// How the assistant sounds when it talks through a camera: the recorder's
// built-in voice, or the ElevenLabs voice service with the user's key and a
// choice of that account's voices. The typed key lives only in this panel.
import { Check } from 'lucide-preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import type { AIVoice, AIVoiceChoice } from '../../core/api/ai';
import { errorMessage } from '../../core/errors';
import { useLoader } from '../../core/loaders';
import { useConsoleAccess } from '../../core/state';
import { Button, ConfirmDialog, ErrorNotice, Spinner, useErrorToast, useToast } from '../../kit';
import { SettingRow } from '../SettingRow';

export const ELEVENLABS = 'elevenlabs';

/** A voice choice's label: "{name} · {about}", or just the name. */
export const voiceLabel = (v: AIVoiceChoice) => (v.about ? `${v.name ?? v.id} · ${v.about}` : (v.name ?? v.id));

function KeyForm({ replacing, onDone, onCancel }: { replacing: boolean; onDone: () => void; onCancel: () => void }) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const [key, setKey] = useState('');
  const [error, setError] = useState<unknown>(null);
  const [busy, setBusy] = useState(false);
  const field = useRef<HTMLInputElement>(null);
  useEffect(() => field.current?.focus(), []);
  const label = replacing ? 'New ElevenLabs API key' : 'ElevenLabs API key';
  const submit = async (e: Event) => {
    e.preventDefault();
    if (!key.trim() || busy) return;
    setBusy(true);
    setError(null);
    try {
      await api.putAIVoice({ api_key: key.trim() });
    } catch (failure) {
      setError(failure);
      setBusy(false);
      return;
    }
    setKey('');
    toast(replacing ? 'Key replaced' : 'ElevenLabs connected');
    onDone();
  };
  return (
    <form class="ai-form" onSubmit={submit} noValidate>
      {error != null && <ErrorNotice error={error} />}
      <label class="field">
        <span class="field-label">{label}</span>
        <input
          ref={field}
          type="password"
          autocomplete="new-password"
          spellcheck={false}
          autoCapitalize="off"
          value={key}
          onInput={(e) => setKey(e.currentTarget.value)}
        />
      </label>
      <div class="ai-actions">
        <Button type="submit" variant="primary" busy={busy} disabled={!key.trim()}>
          {replacing ? 'Replace key' : 'Connect'}
        </Button>
        <Button onClick={onCancel}>Cancel</Button>
      </div>
      <p class="field-hint">
        The key is kept encrypted on this recorder. With a key, ElevenLabs speaks for the assistant and listens for it: what the assistant says is
        sent there as text, and during a conversation at a camera the sound of that camera’s microphone is sent there to be turned into words. If
        ElevenLabs cannot be reached, the recorder’s own voice and hearing are used.
      </p>
    </form>
  );
}

function VoiceChoice({ voice, onChanged }: { voice: AIVoice; onChanged: () => void }) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const showError = useErrorToast();
  const choices = useLoader(() => api.aiVoiceChoices(), [api]);
  const [busy, setBusy] = useState(false);
  const list = choices.data ?? [];
  const current = voice.voice_id ?? '';
  const choose = async (id: string) => {
    setBusy(true);
    try {
      await api.putAIVoice({ voice_id: id });
      toast('Voice changed');
      onChanged();
    } catch (error) {
      showError(error);
    } finally {
      setBusy(false);
    }
  };
  const failed = choices.error != null;
  return (
    <SettingRow
      label="ElevenLabs voice"
      invalid={failed}
      hint={failed ? `The voices could not be listed. (${errorMessage(choices.error)})` : 'Which of your account’s voices speaks.'}
      control={(id, hintId) => (
        <select id={id} aria-describedby={hintId} value={current} disabled={busy || !list.length} onChange={(e) => void choose(e.currentTarget.value)}>
          {!list.some((v) => v.id === current) && <option value={current}>{voice.voice_name || current}</option>}
          {list.map((v) => (
            <option key={v.id} value={v.id}>
              {voiceLabel(v)}
            </option>
          ))}
        </select>
      )}
    />
  );
}

export function VoicePanel({ readOnly }: { readOnly: boolean }) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const voice = useLoader(() => api.aiVoice(), [api]);
  const [form, setForm] = useState(false);
  const [removing, setRemoving] = useState(false);
  const data = voice.data;
  const external = data?.service === ELEVENLABS;

  let body;
  if (!data) body = voice.error != null ? <ErrorNotice error={voice.error} onRetry={voice.reload} /> : <Spinner />;
  else if (form)
    body = (
      <KeyForm
        replacing={external}
        onCancel={() => setForm(false)}
        onDone={() => {
          setForm(false);
          voice.reload();
        }}
      />
    );
  else if (!external)
    body = (
      <div class="ai-connected">
        <p>Built-in voice · runs on this recorder, no key needed</p>
        {!readOnly && (
          <div class="ai-actions">
            <Button small onClick={() => setForm(true)}>
              Use ElevenLabs
            </Button>
          </div>
        )}
      </div>
    );
  else
    body = (
      <>
        <div class="ai-connected">
          <p>
            <Check size={14} class="ok-mark" aria-hidden="true" />
            ElevenLabs
            {data.key_last4 && ` · key ending ${data.key_last4}`}
            {readOnly && data.voice_name && ` · ${data.voice_name}`}
          </p>
          {!readOnly && (
            <div class="ai-actions">
              <Button small onClick={() => setForm(true)}>
                Replace key
              </Button>
              <Button small variant="danger" onClick={() => setRemoving(true)}>
                Remove
              </Button>
            </div>
          )}
        </div>
        {!readOnly && <VoiceChoice voice={data} onChanged={voice.reload} />}
      </>
    );

  return (
    <section class="ai-panel ai-voice" aria-label="Voice">
      <h3 class="ai-panel-title">Voice</h3>
      <p class="field-hint">How the assistant sounds when it talks through a camera.</p>
      {body}
      {removing && (
        <ConfirmDialog
          danger
          title="Remove the ElevenLabs key?"
          confirm="Remove"
          onConfirm={async () => {
            await api.deleteAIVoice();
            toast('Back to the built-in voice');
            voice.reload();
          }}
          onClose={() => setRemoving(false)}
        >
          The assistant goes back to the built-in voice.
        </ConfirmDialog>
      )}
    </section>
  );
}
