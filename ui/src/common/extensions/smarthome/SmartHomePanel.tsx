// What the "mqtt" extension's card shows beyond its settings form: the live
// connection, the write-only broker password, a connection test, the topics
// to copy, and what the integration does and does not do.
import { useEffect, useId, useState } from 'preact/hooks';
import { errorMessage } from '../../../core/errors';
import type { Extension, MqttTestResult } from '../../../core/api/extensions';
import { useLoader } from '../../../core/loaders';
import { useConsoleAccess } from '../../../core/state';
import { Button, ErrorNotice, Notice, Spinner } from '../../../kit';
import { MqttPassword, type Running } from './MqttPassword';
import { MqttStatusLine } from './MqttStatusLine';
import { MqttTopics } from './MqttTopics';
import { goodToKnow, mqttSettings, testHint } from './mqttRules';
import './smarthome.css';

// While the extension is on, the connection can change at any time.
export const STATUS_POLL_MS = 15_000;

export interface SmartHomePanelProps {
  /** The "mqtt" extension. */
  ext: Extension;
  /** The card has edits that are not saved yet. */
  unsaved: boolean;
  /** The user may write system settings. */
  mayChange: boolean;
}

export function SmartHomePanel({ ext, unsaved, mayChange }: SmartHomePanelProps) {
  const { api } = useConsoleAccess();
  const settingsKey = JSON.stringify(ext.settings ?? {});
  const status = useLoader(() => api.mqttStatus(), [api, ext.enabled, settingsKey], ext.enabled ? STATUS_POLL_MS : undefined);
  const [running, setRunning] = useState<Running>(null);
  const [result, setResult] = useState<MqttTestResult | null>(null);
  const settings = mqttSettings(ext);
  const notesId = useId();

  // A result says something only about the settings it was run with.
  useEffect(() => setResult(null), [settingsKey]);

  // A recorder without the integration: nothing to show.
  if (status.data === null) return null;

  const test = async () => {
    if (running) return;
    setRunning('test');
    try {
      setResult(await api.testMqtt());
    } catch (error) {
      setResult({ ok: false, error: errorMessage(error) });
    } finally {
      setRunning(null);
    }
  };

  const data = status.data;
  return (
    <div class="smart-home-panel">
      {data && ext.enabled && <MqttStatusLine status={data} cardStatus={ext.status} />}
      {data ? (
        <MqttPassword
          status={data}
          username={settings.username}
          mayChange={mayChange}
          running={running}
          setRunning={setRunning}
          onChanged={() => {
            setResult(null);
            status.reload();
          }}
        />
      ) : status.error != null ? (
        <ErrorNotice error={status.error} onRetry={status.reload} />
      ) : (
        <Spinner />
      )}
      <div class="mqtt-row">
        <div class="mqtt-row-text">
          <strong>Test connection</strong>
          <p>{testHint(settings, unsaved)}</p>
        </div>
        <Button small busy={running === 'test'} disabled={!mayChange || !settings.host || unsaved || running !== null} onClick={test}>
          Test connection
        </Button>
      </div>
      {result &&
        (result.ok ? (
          <Notice tone="ok">Connected to the broker.</Notice>
        ) : (
          <Notice tone="danger">{result.error || 'The connection to the broker failed.'}</Notice>
        ))}
      {data && (data.status_topic || data.cameras.length > 0) && <MqttTopics status={data} pictures={settings.pictures} />}
      <section class="mqtt-notes">
        <h4 id={notesId}>Good to know</h4>
        <ul aria-labelledby={notesId}>
          {goodToKnow(settings).map((note) => (
            <li key={note}>{note}</li>
          ))}
        </ul>
      </section>
    </div>
  );
}
