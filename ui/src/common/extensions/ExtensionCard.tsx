// One extension: its switch and status, what it still needs, its settings
// form built from the extension's schema, its live figures, and the panels
// some extensions carry (the assistant's connection and voice, for one).
import { CircleAlert } from 'lucide-preact';
import { useState } from 'preact/hooks';
import type { AIConnection } from '../../core/api/ai';
import type { Extension } from '../../core/api/extensions';
import { errorMessage } from '../../core/errors';
import { useLoader } from '../../core/loaders';
import { useConsoleAccess } from '../../core/state';
import { Badge, Button, Card, KeyValueList, Notice, Switch, useErrorToast, useToast } from '../../kit';
import { CARD_EXTRAS, type CardConnections, type CardExtraProps } from './cardExtras';
import { SchemaField } from './SchemaField';
import { SettingRow } from './SettingRow';
import { ASSISTANT_ID, detailTone, editedSettings, shownFields, stateBadge, validateSetting, withEdit, type Edits } from './settings';
import { own } from '../../core/own';

export interface ExtensionCardProps {
  ext: Extension;
  /** The recorder's answer to a change made here. */
  onChange: (ext: Extension) => void;
  /** Asks the owner to load the extensions again. */
  onStale: () => void;
}

function Requirements({ ext }: { ext: Extension }) {
  const missing = ext.requirements.filter((r) => !r.met);
  if (!missing.length) return null;
  return (
    <ul class="ext-needs" aria-label="What this needs">
      {missing.map((r, i) => (
        <li key={i}>
          <CircleAlert size={14} aria-hidden="true" />
          {r.label}
          <span class="ext-sr"> (missing)</span>
          {r.detail && ` · ${r.detail}`}
        </li>
      ))}
    </ul>
  );
}

export function ExtensionCard({ ext, onChange, onStale }: ExtensionCardProps) {
  const { api, can } = useConsoleAccess();
  const toast = useToast();
  const showError = useErrorToast();
  const [edits, setEdits] = useState<Edits>({});
  const [saving, setSaving] = useState(false);
  const [activationError, setActivationError] = useState<string | null>(null);

  const mayChange = can('system.settings.write');
  const isAssistant = ext.id === ASSISTANT_ID;
  const fields = shownFields(ext);
  const needsConnections = isAssistant || fields.some((f) => f.schema.format === 'ai-model');
  const loader = useLoader<AIConnection[]>(() => (needsConnections ? api.aiConnections() : Promise.resolve([])), [api, needsConnections]);
  const list = loader.data ?? [];
  const connection = list.find((c) => c.id === ext.settings.connection_id) ?? list[0];
  const notConnected = isAssistant && !connection;
  const extras = own(CARD_EXTRAS, ext.id);

  const errors: Record<string, string | null> = {};
  for (const { key, schema } of fields) if (key in edits) errors[key] = validateSetting(schema, edits[key]);
  const unsaved = Object.keys(edits).length > 0;
  const hasErrors = Object.values(errors).some((e) => e);

  const patch = async (body: Partial<Pick<Extension, 'enabled' | 'settings'>>): Promise<boolean> => {
    setSaving(true);
    try {
      const answer = await api.patchExtension(ext.id, body);
      setActivationError(null);
      onChange(answer);
      return true;
    } catch (error) {
      showError(error);
      return false;
    } finally {
      setSaving(false);
    }
  };
  const toggle = async (on: boolean) => {
    if (await patch({ enabled: on })) toast(`${ext.name} is ${on ? 'on' : 'off'}`);
  };
  const save = async () => {
    if (await patch({ settings: editedSettings(fields, edits) })) {
      setEdits({});
      toast('Saved');
    }
  };

  const connections: CardConnections = {
    loader,
    connection,
    onConnected: async () => {
      setEdits({});
      loader.reload();
      if (ext.enabled) return onStale();
      setSaving(true);
      try {
        const answer = await api.patchExtension(ext.id, { enabled: true });
        setActivationError(null);
        onChange(answer);
      } catch (error) {
        setActivationError(errorMessage(error));
        onStale();
      } finally {
        setSaving(false);
      }
    },
    onChanged: () => {
      loader.reload();
      onStale();
    },
  };
  const extraProps: CardExtraProps = { ext, unsaved, mayChange, connections };
  const badge = stateBadge(ext.status.state);
  const detail = ext.status.detail;
  const unmet = ext.requirements.some((r) => !r.met);

  return (
    <Card
      title={
        <span class="ext-title">
          {ext.name} <Badge tone={badge.tone}>{badge.text}</Badge>
        </span>
      }
      description={ext.summary}
      actions={
        !notConnected && (
          <Switch
            checked={ext.enabled}
            name={`${ext.name}: ${ext.enabled ? 'on' : 'off'}`}
            disabled={saving || !mayChange}
            onChange={(on) => void toggle(on)}
          />
        )
      }
      foot={
        unsaved &&
        !notConnected &&
        mayChange && (
          <div class="ext-foot">
            <Button disabled={saving} onClick={() => setEdits({})}>
              Discard
            </Button>
            <Button variant="primary" disabled={hasErrors} busy={saving} onClick={() => void save()}>
              Save
            </Button>
          </div>
        )
      }
    >
      <div class="ext-body">
        {!notConnected && detail && <Notice tone={detailTone(ext.status.state)}>{detail}</Notice>}
        {!isAssistant && <Requirements ext={ext} />}
        {activationError && !ext.enabled && (
          <Notice tone="danger">{`Connected, but the assistant could not be switched on. Try the switch above. (${activationError})`}</Notice>
        )}
        {extras?.top && <extras.top {...extraProps} />}
        {!notConnected &&
          fields.map(({ key, schema }) => {
            const label = schema.title || key;
            const error = errors[key] ?? null;
            const value = key in edits ? edits[key] : ext.settings[key];
            return (
              <SettingRow
                key={key}
                label={label}
                hint={error ?? schema.description}
                invalid={!!error}
                toggle={schema.type === 'boolean'}
                control={(id, hintId) => (
                  <SchemaField
                    id={id}
                    schema={schema}
                    value={value}
                    invalid={!!error}
                    label={label}
                    connectionId={connection?.id}
                    defaultModel={connection?.default_model}
                    disabled={!mayChange}
                    describedBy={hintId}
                    onChange={(next) => setEdits((e) => withEdit(e, key, next, ext.settings[key]))}
                  />
                )}
              />
            );
          })}
        {!notConnected && extras?.bottom && <extras.bottom {...extraProps} />}
        {!notConnected && ext.status.metrics?.length ? <KeyValueList rows={ext.status.metrics} /> : null}
        {ext.enabled && unmet && !detail && <Notice tone="warn">This is on, but something it needs is missing.</Notice>}
      </div>
    </Card>
  );
}
