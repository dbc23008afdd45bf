// The audit log: sending it to a syslog server and keeping a copy in the
// Torvena account.
import { useState } from 'preact/hooks';
import { Button, Card, ConfirmDialog, ErrorNotice, Field, LimitedText, Notice, Segmented, Spinner, useErrorToast, useToast } from '../kit';
import type { AuditForwarding, SyslogProtocol } from '../core/api';
import { useLoader, useNow } from '../core/loaders';
import { useConsoleAccess } from '../core/state';
import { deliveryLine } from './forwarding';
import { SYSLOG_PROTOCOLS, portAfterSwitch, portError, serverError } from './syslog';
import { SettingSwitch } from './SettingSwitch';

export const AUDIT_POLL_MS = 15_000;

interface SyslogEdits {
  host?: string;
  port?: string;
  protocol?: SyslogProtocol;
}

export function AuditForwardingSettings() {
  const { api, can } = useConsoleAccess();
  const load = useLoader(() => api.auditForwarding(), [api], AUDIT_POLL_MS, 'last-arrival');
  const [saved, setSaved] = useState<{ answer: AuditForwarding; after: unknown } | null>(null);
  // A save's answer stands until the next poll arrives.
  const state = saved && saved.after === load.data ? saved.answer : load.data;
  if (!state) {
    return (
      <Card title="Audit log">
        {load.error != null ? <ErrorNotice error={load.error} onRetry={load.reload} /> : <Spinner />}
      </Card>
    );
  }
  const onSaved = (answer: AuditForwarding) => setSaved({ answer, after: load.data });
  return (
    <>
      {!state.available && (
        <Notice tone="warn">
          The audit log is being kept in memory only on this recorder, so it cannot be sent anywhere. Check the recorder’s
          log for why its audit log could not be opened.
        </Notice>
      )}
      <Card title="About the audit log" description="What the recorder keeps, and for how long.">
        <p>
          The recorder keeps its audit log on its own disk. Entries older than its retention are dropped, and at its size
          limit the oldest go first; a full log never blocks anything. To keep entries longer, send them to a syslog server
          or keep a copy in your Torvena account: both get every entry as it is written.
        </p>
      </Card>
      <SyslogCard state={state} writer={can('system.settings.write')} onSaved={onSaved} />
      <CloudCard state={state} writer={can('system.settings.write')} manager={can('remote_access.manage')} onSaved={onSaved} />
    </>
  );
}

interface CardProps {
  state: AuditForwarding;
  writer: boolean;
  onSaved: (answer: AuditForwarding) => void;
}

function SyslogCard({ state, writer, onSaved }: CardProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const now = useNow(30_000);
  const stored = state.syslog;
  const [edits, setEdits] = useState<SyslogEdits>({});
  const [saving, setSaving] = useState(false);
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);
  const [showServer, setShowServer] = useState(false);
  const host = edits.host ?? stored.host ?? '';
  const port = edits.port ?? String(stored.port ?? 514);
  const protocol = edits.protocol ?? stored.protocol ?? 'udp';
  const hostMessage = serverError(host);
  const portMessage = portError(port);
  const valid = !hostMessage && !portMessage;
  const changed = host.trim() !== (stored.host ?? '') || Number(port) !== stored.port || protocol !== stored.protocol;
  const typed = (enabled: boolean) => ({ enabled, host: host.trim(), port: Number(port), protocol });

  const send = async (enabled: boolean) => {
    if (!valid) {
      setShowServer(true);
      return;
    }
    setSaving(true);
    setFailure(null);
    try {
      const answer = await api.setAuditForwarding({ syslog: typed(enabled), cloud: { enabled: state.cloud.enabled } });
      onSaved(answer);
      setEdits({});
      setShowServer(false);
      toast(
        enabled && !stored.enabled
          ? 'Sending the audit log to your syslog server'
          : enabled
            ? 'Syslog server saved'
            : 'Stopped sending to the syslog server',
      );
    } catch (error) {
      setFailure({ error });
    } finally {
      setSaving(false);
    }
  };

  const test = async () => {
    try {
      const answer = await api.testAuditSyslog(typed(true));
      if (answer?.ok) {
        toast(protocol === 'udp' ? 'Test message sent. UDP gives no reply, so check that it arrived on the server.' : 'Test message delivered');
      } else {
        toast(`Test failed: ${answer?.error || 'no reason was given'}`, 'error');
      }
    } catch (error) {
      setFailure({ error });
    }
  };

  const line = deliveryLine(stored.status, now);
  const explanation = SYSLOG_PROTOCOLS.find((p) => p.value === protocol)?.explanation;
  const locked = !writer || saving || !state.available;
  return (
    <Card
      title="Syslog server"
      description="Send every audit entry to a log server or SIEM on your network."
      foot={
        writer && (
          <>
            <Button disabled={!valid} onClick={test}>
              Send test message
            </Button>
            {stored.enabled && (
              <Button variant="primary" busy={saving} disabled={!changed || !valid} onClick={() => send(true)}>
                Save changes
              </Button>
            )}
          </>
        )
      }
    >
      <SettingSwitch title="Send to a syslog server" checked={stored.enabled} disabled={locked} onChange={send}>
        One message per entry (RFC 5424), holding the whole entry as JSON.
      </SettingSwitch>
      <Field label="Server" hint="Its name or IP address." error={showServer || edits.host !== undefined || stored.enabled ? hostMessage : null}>
        {(id) => (
          <LimitedText id={id} limit={200} value={host} disabled={!writer} onChange={(next) => setEdits({ ...edits, host: next })} />
        )}
      </Field>
      <Field label="Protocol" hint={explanation}>
        {() => (
          <Segmented<SyslogProtocol>
            label="Protocol"
            value={protocol}
            options={SYSLOG_PROTOCOLS.map((p) => ({ value: p.value, label: p.label }))}
            onChange={(next) => writer && setEdits({ ...edits, protocol: next, port: portAfterSwitch(port, next) })}
          />
        )}
      </Field>
      <Field label="Port" error={portMessage}>
        {(id) => (
          <LimitedText id={id} limit={5} inputMode="numeric" value={port} disabled={!writer} onChange={(next) => setEdits({ ...edits, port: next })} />
        )}
      </Field>
      {failure ? (
        <ErrorNotice error={failure.error} />
      ) : (
        stored.enabled && (line.warn ? <Notice tone="warn">{line.text}</Notice> : <p class="field-hint">{line.text}</p>)
      )}
    </Card>
  );
}

function CloudCard({ state, writer, manager, onSaved }: CardProps & { manager: boolean }) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const errorToast = useErrorToast();
  const now = useNow(30_000);
  const [saving, setSaving] = useState(false);
  const [asking, setAsking] = useState(false);
  const cloud = state.cloud;
  // The stored syslog settings go back unchanged, without their status.
  const { enabled, host, port, protocol } = state.syslog;
  const syslog = { enabled, host, port, protocol };

  const send = async (enabled: boolean) => {
    setSaving(true);
    try {
      onSaved(await api.setAuditForwarding({ syslog, cloud: { enabled } }));
      toast(enabled ? 'Keeping a copy of the audit log in Torvena' : 'Stopped sending the audit log to Torvena');
    } catch (error) {
      errorToast(error);
    } finally {
      setSaving(false);
    }
  };

  const line = deliveryLine(cloud.status, now);
  return (
    <Card title="Torvena" description="Keep a copy of the audit log in your Torvena account.">
      <SettingSwitch
        title="Keep a copy in Torvena"
        checked={cloud.enabled}
        disabled={!writer || saving || !state.available || (!cloud.linked && !cloud.enabled)}
        onChange={(on) => (on ? setAsking(true) : send(false))}
      >
        Entries stay for a year, and the people this recorder is shared with can read and download them in the Torvena
        web app. They say who did what and when, with user names, addresses and camera names. No pictures or video are
        sent.
      </SettingSwitch>
      {cloud.linked && cloud.enabled && (line.warn ? <Notice tone="warn">{line.text}</Notice> : <p class="field-hint">{line.text}</p>)}
      {!cloud.linked && (
        <p>
          This recorder is not in a Torvena account yet.{' '}
          {manager ? 'Turn on Remote access in the section above' : 'An administrator can add it under Remote access'} first,
          then come back here.
        </p>
      )}
      {asking && (
        <ConfirmDialog title="Keep a copy of the audit log in Torvena?" confirm="Keep a copy" onClose={() => setAsking(false)} onConfirm={() => send(true)}>
          The recorder will send its audit log to Torvena, starting with what it holds now, and keep sending as entries are
          written. Torvena keeps them for a year. Turning this off later stops the sending; entries already sent stay in your
          account until they are a year old or the site is deleted.
        </ConfirmDialog>
      )}
    </Card>
  );
}
