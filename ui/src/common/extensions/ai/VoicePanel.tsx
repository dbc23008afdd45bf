// How the assistant sounds when it talks through a camera: the recorder's
// built-in voice, or the ElevenLabs voice service with the user's key and a
// choice of that account's voices. The typed key lives only in this panel.
import { useState } from 'preact/hooks';
import type { AIVoice, AIVoiceChoice } from '../../../core/api/ai';
import { errorMessage } from '../../../core/errors';
import { useLoader } from '../../../core/loaders';
import { useConsoleAccess } from '../../../core/state';
import { Button, ConfirmDialog, ErrorNotice, Spinner, useErrorToast, useToast } from '../../../kit';
import { SettingRow } from '../SettingRow';
import { ConnectedRow, KeyForm } from './KeyForm';

export const ELEVENLABS = 'elevenlabs';

/** A voice choice's label: "{name} · {about}", or just the name. */
export const voiceLabel = (v: AIVoiceChoice) => (v.about ? `${v.name ?? v.id} · ${v.about}` : (v.name ?? v.id));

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
        label={external ? 'New ElevenLabs API key' : 'ElevenLabs API key'}
        submit={external ? 'Replace key' : 'Connect'}
        send={async (key) => {
          await api.putAIVoice({ api_key: key });
          toast(external ? 'Key replaced' : 'ElevenLabs connected');
        }}
        onCancel={() => setForm(false)}
        onDone={() => {
          setForm(false);
          voice.reload();
        }}
      >
        <p class="field-hint">
          The key is kept encrypted on this recorder. With a key, ElevenLabs speaks for the assistant and listens for it: what the assistant says is
          sent there as text, and during a conversation at a camera the sound of that camera’s microphone is sent there to be turned into words. If
          ElevenLabs cannot be reached, the recorder’s own voice and hearing are used.
        </p>
      </KeyForm>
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
        <ConnectedRow readOnly={readOnly} onReplace={() => setForm(true)} onRemove={() => setRemoving(true)}>
          ElevenLabs
          {data.key_last4 && ` · key ending ${data.key_last4}`}
          {readOnly && data.voice_name && ` · ${data.voice_name}`}
        </ConnectedRow>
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
