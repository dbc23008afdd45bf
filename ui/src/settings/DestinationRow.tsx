// One destination in the list: where it sends, what it receives, and its actions.
import { Bell, Globe, Mail, Smartphone, Trash2, Webhook } from 'lucide-preact';
import { Button, IconButton, Switch, type Icon } from '../kit';
import type { EventType, NotificationTarget } from '../core/api';
import { addressText, kindName, receiveSummary } from './destinations';
import { own } from '../core/own';

const KIND_ICONS: Record<string, Icon> = { email: Mail, cloud: Smartphone, ntfy: Bell, webhook: Webhook };

export function KindIcon({ kind }: { kind: string }) {
  const Glyph = own(KIND_ICONS, kind) ?? Globe;
  const label = kindName(kind === 'email' || kind === 'cloud' || kind === 'ntfy' ? kind : 'webhook');
  return (
    <span class="destination-kind" role="img" aria-label={label}>
      <Glyph size={16} aria-hidden="true" />
    </span>
  );
}

export interface DestinationRowProps {
  target: NotificationTarget;
  types: EventType[];
  switching: boolean;
  onEdit: () => void;
  onTest: () => void;
  onSwitch: (enabled: boolean) => void;
  onRemove: () => void;
}

export function DestinationRow({ target, types, switching, onEdit, onTest, onSwitch, onRemove }: DestinationRowProps) {
  const summary = receiveSummary(target, types);
  const editable = !!target.rules?.editable && target.kind !== 'cloud';
  return (
    <li class="destination-row">
      <KindIcon kind={target.kind} />
      <div class="destination-text">
        <strong>{target.name}</strong>
        <span class="destination-address">
          {addressText(target)}
          {target.kind === 'webhook' && target.webhook_secret_set === false && ' · Not signed'}
        </span>
        {summary && (
          <span class={summary.empty ? 'destination-summary empty' : 'destination-summary'}>
            {summary.text}
            {summary.empty && editable && (
              <>
                {' '}
                <button type="button" class="link" onClick={onEdit}>
                  Choose what it receives
                </button>
              </>
            )}
          </span>
        )}
      </div>
      <div class="destination-actions">
        {editable && (
          <Button small onClick={onEdit}>
            Edit
          </Button>
        )}
        <Button small onClick={onTest}>
          Send test
        </Button>
        <Switch label={`Send notifications to ${target.name}`} checked={target.enabled} disabled={switching} onChange={onSwitch} />
        <IconButton icon={Trash2} label="Remove destination" onClick={onRemove} />
      </div>
    </li>
  );
}
