// Adding a destination: a webhook, an email address or an ntfy topic. The
// webhook's secret and the ntfy token live only in this dialog's state.
import { useState } from 'preact/hooks';
import { Button, Field, LimitedText, Modal, Notice, Segmented, useToast } from '../kit';
import type { Body } from '../core/api/request';
import { errorMessage, errorStatus } from '../core/errors';
import { useConsoleAccess } from '../core/state';
import { PUBLIC_NTFY_SERVER } from './destinations';
import { emailError, madeUpTopic, ntfyServerError, tokenError, topicError, webhookUrlError } from './destinationChecks';
import { SettingSwitch } from './SettingSwitch';

type Kind = 'webhook' | 'email' | 'ntfy';

const NAME_PLACEHOLDERS: Record<Kind, string> = { webhook: 'Home Assistant', email: 'Front office', ntfy: 'My phone' };

export interface AddDestinationDialogProps {
  ntfyOffered: boolean;
  onClose: () => void;
  onAdded: () => void;
}

const isHttp = (text: string) => /^http:/i.test(text.trim());

export function AddDestinationDialog({ ntfyOffered, onClose, onAdded }: AddDestinationDialogProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const [kind, setKind] = useState<Kind>('webhook');
  const [name, setName] = useState('');
  const [url, setUrl] = useState('');
  const [secret, setSecret] = useState('');
  const [email, setEmail] = useState('');
  const [server, setServer] = useState(PUBLIC_NTFY_SERVER);
  const [topic, setTopic] = useState('');
  const [token, setToken] = useState('');
  const [picture, setPicture] = useState(false);
  const [tried, setTried] = useState(false);
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);

  const errors = {
    name: name.trim() ? null : 'Enter a name.',
    url: kind === 'webhook' ? webhookUrlError(url) : null,
    email: kind === 'email' ? emailError(email) : null,
    server: kind === 'ntfy' ? ntfyServerError(server) : null,
    topic: kind === 'ntfy' ? topicError(topic) : null,
    token: kind === 'ntfy' ? tokenError(token) : null,
  };
  const shown = (message: string | null) => (tried ? message : null);

  const body = (): Body => {
    const common = { kind, name: name.trim(), enabled: true };
    if (kind === 'webhook') return { ...common, webhook_url: url.trim(), ...(secret ? { webhook_secret: secret } : {}) };
    if (kind === 'email') return { ...common, email_address: email.trim() };
    return {
      ...common,
      ntfy_server: server.trim(),
      ntfy_topic: topic.trim(),
      ntfy_attach_picture: picture,
      ...(token ? { ntfy_token: token } : {}),
    };
  };

  const submit = async () => {
    setTried(true);
    if (busy || Object.values(errors).some((e) => e !== null)) return;
    setBusy(true);
    setFailure(null);
    try {
      await api.createNotificationTarget(body());
      setSecret('');
      setToken('');
      toast('Destination added');
      onAdded();
      onClose();
    } catch (error) {
      const noNtfy = kind === 'ntfy' && errorStatus(error) === 400 && /kind must be/i.test(errorMessage(error));
      setFailure(noNtfy ? 'This recorder does not offer ntfy yet. Update the recorder to add an ntfy destination.' : errorMessage(error));
      setBusy(false);
    }
  };

  const kinds: { value: Kind; label: string }[] = [
    { value: 'webhook', label: 'Webhook' },
    { value: 'email', label: 'Email' },
    ...(ntfyOffered ? [{ value: 'ntfy' as Kind, label: 'ntfy' }] : []),
  ];

  return (
    <Modal
      title="Add destination"
      description="The recorder sends its notifications here."
      onClose={onClose}
      onSubmit={submit}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={busy}>
            Add destination
          </Button>
        </>
      }
    >
      <Segmented<Kind> label="Kind" value={kind} options={kinds} onChange={setKind} />
      <Field label="Name" error={shown(errors.name)}>
        {(id) => <LimitedText id={id} limit={80} placeholder={NAME_PLACEHOLDERS[kind]} value={name} onChange={setName} />}
      </Field>
      {kind === 'webhook' && (
        <>
          <Field label="URL" error={shown(errors.url)}>
            {(id) => <input id={id} placeholder="https://" value={url} onInput={(e) => setUrl(e.currentTarget.value)} />}
          </Field>
          {isHttp(url) && (
            <Notice tone="warn">
              This URL uses http, so notifications to it are sent unencrypted. Use https if the destination supports it.
            </Notice>
          )}
          <Field
            label="Signing secret"
            hint="Optional. The recorder signs each request with it (HMAC). It is not shown again after you add the destination."
          >
            {(id) => (
              <input id={id} type="password" autoComplete="new-password" value={secret} onInput={(e) => setSecret(e.currentTarget.value)} />
            )}
          </Field>
        </>
      )}
      {kind === 'email' && (
        <Field label="Email address" error={shown(errors.email)}>
          {(id) => <input id={id} type="email" value={email} onInput={(e) => setEmail(e.currentTarget.value)} />}
        </Field>
      )}
      {kind === 'ntfy' && (
        <>
          <Field
            label="Server"
            hint={`The public server, ${PUBLIC_NTFY_SERVER}, or the address of your own ntfy server.`}
            error={shown(errors.server)}
          >
            {(id) => <LimitedText id={id} limit={300} value={server} onChange={setServer} />}
          </Field>
          {isHttp(server) && (
            <Notice tone="warn">
              This server uses http, so notifications to it are sent unencrypted. Use https if the server supports it.
              {token && ' The access token is sent unencrypted too.'}
            </Notice>
          )}
          <Field
            label="Topic"
            hint="Anyone who knows the topic name can read these alerts on the public server unless the topic is protected, so pick a name that is hard to guess."
            error={shown(errors.topic)}
          >
            {(id) => (
              <div class="settings-inline">
                <LimitedText id={id} limit={64} value={topic} onChange={setTopic} />
                <Button small onClick={() => setTopic(madeUpTopic())}>
                  Make one up
                </Button>
              </div>
            )}
          </Field>
          <Field label="Access token (optional)" hint="Only if your ntfy server or topic needs one." error={shown(errors.token)}>
            {(id) => (
              <LimitedText id={id} type="password" autocomplete="off" limit={200} value={token} onChange={setToken} />
            )}
          </Field>
          <SettingSwitch title="Send the picture with the alert" checked={picture} onChange={setPicture}>
            The picture is uploaded to the ntfy server you choose and kept there for a while; anyone with the topic name
            can open it.
          </SettingSwitch>
          <Notice>Alerts sent this way pass through the ntfy server you choose. Whoever runs it can read the alert text.</Notice>
        </>
      )}
      {failure && <Notice tone="danger">{failure}</Notice>}
    </Modal>
  );
}
