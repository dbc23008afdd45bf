// One model of the library: what it is, its size and where it comes from,
// its state with the download's progress, and install, retry or remove.
import { useState } from 'preact/hooks';
import { checkedAddress } from '../../core/address';
import type { Model } from '../../core/api/extensions';
import { useConsoleAccess } from '../../core/state';
import { Badge, Button, ConfirmDialog, Meter, Notice, useErrorToast, useToast } from '../../kit';
import { downloadFraction, downloadingText, httpsHost, modelSize, removalEffect } from './models';

export interface ModelRowProps {
  model: Model;
  mayChange: boolean;
  onChange: () => void;
}

function Source({ source }: { source: string }) {
  const host = httpsHost(source);
  if (!host) return <>{source}</>;
  return (
    <a href={checkedAddress(source, null)} target="_blank" rel="noopener noreferrer">
      {host}
    </a>
  );
}

function StateBadge({ model }: { model: Model }) {
  switch (model.state) {
    case 'installing':
      return <Badge tone="info">{downloadingText(model)}</Badge>;
    case 'installed':
      return <Badge tone="ok">Installed</Badge>;
    case 'available':
      return <Badge>Not installed</Badge>;
    case 'failed':
      return <Badge tone="danger">Failed</Badge>;
    default:
      return null;
  }
}

export function ModelRow({ model, mayChange, onChange }: ModelRowProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const showError = useErrorToast();
  const [busy, setBusy] = useState(false);
  const [removing, setRemoving] = useState(false);
  const name = model.name || model.id;
  const supported = model.supported !== false;

  const install = async () => {
    setBusy(true);
    try {
      await api.installModel(model.id);
      onChange();
    } catch (error) {
      showError(error);
    } finally {
      setBusy(false);
    }
  };

  return (
    <li class="model-row">
      <div class="model-text">
        <strong>{name}</strong>
        {model.summary && <p class="model-summary">{model.summary}</p>}
        <p class="model-facts">
          {modelSize(model.size_bytes)}
          {model.source && (
            <>
              {' · from '}
              <Source source={model.source} />
            </>
          )}
          {model.license && ` · Licence: ${model.license}`}
        </p>
        {supported && model.state === 'installing' && <Meter value={downloadFraction(model)} label={`${name}: downloaded`} />}
        {supported && model.state === 'failed' && <Notice tone="danger">{model.error || 'The download failed.'}</Notice>}
      </div>
      <div class="model-side">
        {!supported ? (
          <span class="model-unsupported">Not available on this recorder.</span>
        ) : (
          <>
            <StateBadge model={model} />
            {mayChange && (model.state === 'available' || model.state === 'failed') && (
              <Button small busy={busy} aria-label={`${model.state === 'failed' ? 'Retry' : 'Install'} ${name}`} onClick={() => void install()}>
                {model.state === 'failed' ? 'Retry' : 'Install'}
              </Button>
            )}
            {mayChange && model.state === 'installed' && (
              <Button small variant="danger" aria-label={`Remove ${name}`} onClick={() => setRemoving(true)}>
                Remove
              </Button>
            )}
          </>
        )}
      </div>
      {removing && (
        <ConfirmDialog
          danger
          title={`Remove ${name}?`}
          confirm="Remove"
          onConfirm={async () => {
            await api.removeModel(model.id);
            toast(`${name} removed`);
            onChange();
          }}
          onClose={() => setRemoving(false)}
        >
          {`Its files are deleted from this recorder. ${removalEffect(model)}`}
        </ConfirmDialog>
      )}
    </li>
  );
}
