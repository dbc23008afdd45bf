// The assistant's connection to a model provider: connecting with a provider,
// an address where it needs one and an API key; then the connection with the
// last four characters of its key, and a new key or its removal. Typed keys
// live only in this panel's state and are cleared once sent.
import { useEffect, useRef, useState } from 'preact/hooks';
import type { AIConnection, AIProvider } from '../../../core/api/ai';
import { useLoader } from '../../../core/loaders';
import { useConsoleAccess } from '../../../core/state';
import { Button, ConfirmDialog, ErrorNotice, Field, Spinner, useToast } from '../../../kit';
import { ConnectedRow, KeyForm, SECRET_INPUT } from './KeyForm';

export interface AIConnectionPanelProps {
  connection: AIConnection | undefined;
  readOnly: boolean;
  loading: boolean;
  error: unknown;
  onRetry: () => void;
  onConnected: () => void;
  onChanged: () => void;
}

/** Whether the connect form may be sent. */
export function mayConnect(provider: AIProvider | undefined, key: string, address: string): boolean {
  if (!provider) return false;
  return (key.trim() !== '' || !!provider.key_optional) && (address.trim() !== '' || !provider.needs_address);
}

interface ConnectFormProps {
  onConnected: () => void;
  /** Focus the provider choice once it shows (after a removal), then call `onFocused`. */
  focusProvider: boolean;
  onFocused: () => void;
}

function ConnectForm({ onConnected, focusProvider, onFocused }: ConnectFormProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const providers = useLoader(() => api.aiProviders(), [api]);
  const [providerId, setProviderId] = useState<string | null>(null);
  const [address, setAddress] = useState('');
  const [key, setKey] = useState('');
  const [error, setError] = useState<unknown>(null);
  const [busy, setBusy] = useState(false);
  const list = providers.data ?? [];
  const provider = list.find((p) => p.id === providerId) ?? list[0];
  const choice = useRef<HTMLSelectElement>(null);
  useEffect(() => {
    if (!focusProvider || !choice.current) return;
    choice.current.focus();
    onFocused();
  }, [focusProvider, providers.data]);

  if (!providers.data) return providers.error != null ? <ErrorNotice error={providers.error} onRetry={providers.reload} /> : <Spinner />;

  const connect = async (e: Event) => {
    e.preventDefault();
    if (!provider || !mayConnect(provider, key, address) || busy) return;
    setBusy(true);
    setError(null);
    const body: Record<string, unknown> = { provider: provider.id };
    if (key.trim()) body.api_key = key.trim();
    if (provider.needs_address) body.base_url = address.trim();
    try {
      await api.createAIConnection(body);
    } catch (failure) {
      setError(failure);
      setBusy(false);
      return;
    }
    setKey('');
    setAddress('');
    setBusy(false);
    toast('Connected');
    onConnected();
  };

  return (
    <form class="ai-form" onSubmit={connect} noValidate>
      {error != null && <ErrorNotice error={error} />}
      <Field label="Provider">
        {(id) => (
          <select
            id={id}
            ref={choice}
            value={provider?.id}
            onChange={(e) => {
              setProviderId(e.currentTarget.value);
              setAddress('');
              setError(null);
            }}
          >
            {list.map((p) => (
              <option key={p.id} value={p.id}>
                {p.name || p.id}
              </option>
            ))}
          </select>
        )}
      </Field>
      {provider?.needs_address && (
        <Field label="Address">
          {(id) => (
            <input
              id={id}
              type="url"
              inputMode="url"
              spellcheck={false}
              placeholder={provider.address_example}
              value={address}
              onInput={(e) => setAddress(e.currentTarget.value)}
            />
          )}
        </Field>
      )}
      <Field label={provider?.key_optional ? 'API key (optional)' : 'API key'} hint={provider?.hint}>
        {(id) => <input id={id} {...SECRET_INPUT} value={key} onInput={(e) => setKey(e.currentTarget.value)} />}
      </Field>
      <div class="ai-actions">
        <Button type="submit" variant="primary" busy={busy} disabled={!mayConnect(provider, key, address)}>
          Connect
        </Button>
      </div>
    </form>
  );
}

export function AIConnectionPanel({ connection, readOnly, loading, error, onRetry, onConnected, onChanged }: AIConnectionPanelProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const [replacing, setReplacing] = useState(false);
  const [removing, setRemoving] = useState(false);
  const [focus, setFocus] = useState<'row' | 'provider' | null>(null);
  const panel = useRef<HTMLDivElement>(null);
  // The provider's help text, for the replacement form's hint.
  const providers = useLoader(() => (replacing ? api.aiProviders() : Promise.resolve([])), [api, replacing]);

  // After connecting or cancelling, the connected row's first button, unless the user has moved on;
  // after a removal, the provider choice (focused by the form once its providers are in).
  useEffect(() => {
    if (focus !== 'row') return;
    const active = document.activeElement;
    if (active && active !== document.body && panel.current?.contains(active) === false) return;
    const target = panel.current?.querySelector<HTMLElement>('.ai-connected button');
    if (target) {
      target.focus();
      setFocus(null);
    }
  });

  let body;
  if (loading) body = <Spinner />;
  else if (error != null) body = <ErrorNotice error={error} onRetry={onRetry} />;
  else if (connection && replacing)
    body = (
      <KeyForm
        label="New API key"
        submit="Replace key"
        hint={providers.data?.find((p) => p.id === connection.provider)?.hint}
        send={async (key) => {
          await api.patchAIConnection(connection.id, { api_key: key });
          toast('Key replaced');
        }}
        onCancel={() => {
          setReplacing(false);
          setFocus('row');
        }}
        onDone={() => {
          setReplacing(false);
          onChanged();
        }}
      />
    );
  else if (connection)
    body = (
      <ConnectedRow readOnly={readOnly} onReplace={() => setReplacing(true)} onRemove={() => setRemoving(true)}>
        {`Connected to ${connection.name ?? connection.provider ?? ''}`}
        {connection.key_last4 && ` · key ending ${connection.key_last4}`}
        {connection.local && ' · on this network'}
      </ConnectedRow>
    );
  else if (readOnly) body = <p>Not connected yet. An administrator can connect it.</p>;
  else
    body = (
      <ConnectForm
        focusProvider={focus === 'provider'}
        onFocused={() => setFocus(null)}
        onConnected={() => {
          setFocus('row');
          onConnected();
        }}
      />
    );

  return (
    <div class="ai-panel" ref={panel}>
      {body}
      {removing && connection && (
        <ConfirmDialog
          danger
          title="Remove the connection?"
          confirm="Remove"
          onConfirm={async () => {
            await api.deleteAIConnection(connection.id);
            toast('Connection removed');
            setFocus('provider');
            onChanged();
          }}
          onClose={() => setRemoving(false)}
        >
          The assistant stops working until you connect again.
        </ConfirmDialog>
      )}
    </div>
  );
}
