// The clips card of a recorder whose software cannot keep clips yet.
import { Download, Trash2 } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { Button, Card, ConfirmDialog, IconButton, Notice, Spinner, useErrorToast, useToast } from '../kit';
import { useConsoleAccess } from '../core/state';
import { ClipFacts } from './ClipRow';
import { clipIsWorking, clipName, type ClipPermissions } from '../common/storage/clips';
import { downloadClip } from '../common/clipFiles';
import type { Clip } from '../core/storage/types';

export interface ReducedClipsProps {
  clips: Clip[];
  perms: ClipPermissions;
  onChanged: () => void;
}

export function ReducedClips({ clips, perms, onChanged }: ReducedClipsProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const errorToast = useErrorToast();
  const [downloading, setDownloading] = useState<string | null>(null);
  const [deleting, setDeleting] = useState<Clip | null>(null);
  const shown = clips.filter((c) => c.state !== 'deleted' && c.state !== 'expired');
  return (
    <Card title="Clips">
      <Notice tone="warn">This recorder's software is older and cannot keep clips yet. Update the recorder to use this.</Notice>
      <ul class="clip-list">
        {shown.map((clip) => {
          const name = clipName(clip);
          return (
            <li key={clip.id} class="clip-row">
              <div class="clip-main">
                <span class="clip-name">{name}</span>
                <ClipFacts clip={clip} />
                {clipIsWorking(clip) && (
                  <p class="clip-status">
                    <Spinner /> Being made
                  </p>
                )}
                {clip.state === 'failed' && <p class="clip-status danger">{clip.failure_reason || 'The recorder could not make this clip.'}</p>}
              </div>
              <div class="clip-actions">
                {clip.state === 'ready' && perms.download && (
                  <Button
                    small
                    icon={Download}
                    busy={downloading === clip.id}
                    onClick={() => {
                      setDownloading(clip.id);
                      downloadClip(api, clip)
                        .catch(errorToast)
                        .finally(() => setDownloading(null));
                    }}
                  >
                    Download
                  </Button>
                )}
                {perms.delete && <IconButton icon={Trash2} label={`Delete ${name}`} onClick={() => setDeleting(clip)} />}
              </div>
            </li>
          );
        })}
      </ul>
      {deleting && (
        <ConfirmDialog
          danger
          title="Delete this clip?"
          confirm="Delete clip"
          onClose={() => setDeleting(null)}
          onConfirm={async () => {
            await api.deleteClip(deleting.id);
            toast('Clip deleted');
            onChanged();
          }}
        >
          Its file is removed now. The recording it was cut from is not affected.
        </ConfirmDialog>
      )}
    </Card>
  );
}
