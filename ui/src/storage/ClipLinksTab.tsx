// The "Links" tab of the clips card: public links to clips, working or all.
import { useState } from 'preact/hooks';
import { Badge, Button, ConfirmDialog, EmptyState, ErrorNotice, Segmented, Spinner, dateTimeLabel, useToast } from '../kit';
import { useConsoleAccess, useConsoleCameras } from '../core/state';
import { count } from '../core/storage/counts';
import { linkCreatedText, linkOpenedText, linkStateText, linkTitle, rangeOf } from '../common/storage/clips';
import type { ClipShare } from '../core/storage/types';

export type LinkFilter = 'active' | 'all';

export interface ClipLinksTabProps {
  links: ClipShare[] | undefined;
  error: unknown;
  filter: LinkFilter;
  onFilter: (filter: LinkFilter) => void;
  onReload: () => void;
  onChanged: () => void;
  share: boolean;
  now: number;
}

export function ClipLinksTab({ links, error, filter, onFilter, onReload, onChanged, share, now }: ClipLinksTabProps) {
  const { api } = useConsoleAccess();
  const { camera } = useConsoleCameras();
  const toast = useToast();
  const [revoking, setRevoking] = useState<ClipShare | null>(null);
  const working = links?.filter((l) => l.state === 'active').length;
  return (
    <div class="clip-links">
      <div class="links-head">
        <strong>{working === undefined ? 'Links' : count(working, 'working link', 'working links')}</strong>
        <Segmented
          label="Which links"
          value={filter}
          options={[
            { value: 'active', label: 'Working' },
            { value: 'all', label: 'All' },
          ]}
          onChange={onFilter}
        />
      </div>
      <p class="field-hint">
        Anyone who has a link can watch and download its clip without signing in, wherever the recorder's address can be reached.
      </p>
      {error != null && <ErrorNotice error={error} onRetry={onReload} />}
      {links === undefined ? (
        error == null && <Spinner />
      ) : links.length === 0 ? (
        <EmptyState title={filter === 'active' ? 'No working links' : 'No links'}>
          Create one from a clip to show it to someone without an account.
        </EmptyState>
      ) : (
        <ul class="clip-list">
          {links.map((link) => {
            const active = link.state === 'active';
            const clipCamera = link.clip?.camera_id;
            const range = link.clip ? rangeOf(link.clip) : null;
            const facts = [clipCamera ? camera(clipCamera)?.name ?? 'Unknown camera' : '', range?.text ?? ''].filter(Boolean);
            const second = [
              linkCreatedText(link, now),
              active && link.expires_at ? `Ends ${dateTimeLabel(link.expires_at)}` : '',
              linkOpenedText(link, now),
            ].filter(Boolean);
            const line = [linkStateText(link), link.note ?? ''].filter(Boolean);
            return (
              <li key={link.id} class={active ? 'clip-row' : 'clip-row gone'}>
                <div class="clip-main">
                  <div class="disk-title">
                    <span class="clip-name">{linkTitle(link)}</span>
                    {link.clip?.kind === 'timelapse' && <Badge>Time-lapse</Badge>}
                    {active && !link.expires_at && <Badge tone="warn">No end date</Badge>}
                  </div>
                  {facts.length > 0 && <p class="clip-facts">{facts.join(' · ')}</p>}
                  <p class="clip-facts">{second.join(' · ')}</p>
                  {line.length > 0 && <p class="clip-status">{line.join(' · ')}</p>}
                </div>
                {active && share && (
                  <div class="clip-actions">
                    <Button small variant="danger" onClick={() => setRevoking(link)}>
                      Turn off
                    </Button>
                  </div>
                )}
              </li>
            );
          })}
        </ul>
      )}
      {revoking && (
        <ConfirmDialog
          danger
          title="Turn off this link?"
          confirm="Turn off link"
          onClose={() => setRevoking(null)}
          onConfirm={async () => {
            await api.revokeClipShare(revoking.id);
            toast('Link turned off');
            onChanged();
          }}
        >
          Anyone who has it will no longer be able to open the clip.
        </ConfirmDialog>
      )}
    </div>
  );
}
