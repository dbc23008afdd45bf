// One saved clip: its name (renamed in place), facts, state and actions.
import { Download, EllipsisVertical, Square, Trash2 } from 'lucide-preact';
import { useRef, useState } from 'preact/hooks';
import { Badge, Button, DropdownMenu, IconButton, LimitedText, Meter, Spinner, dateTimeLabel, useErrorToast, useEscapeKey, useToast } from '../kit';
import { formatBytes, formatSpan } from '../core/wasm';
import { useConsoleAccess, useConsoleCameras } from '../core/state';
import { clipActions, clipIsGone, clipIsWorking, clipName, rangeOf, removalText, timelapsePlaysMs, type ClipAction, type ClipPermissions } from '../common/storage/clips';
import { downloadClip } from '../common/clipFiles';
import { num } from '../core/storage/counts';
import type { Clip } from '../core/storage/types';

export const CLIP_NAME_LIMIT = 120;

export type ClipAsk = 'release' | 'delete' | 'cancel' | 'link';

export interface ClipRowProps {
  clip: Clip;
  can: ClipPermissions;
  linksOffered: boolean;
  phone: boolean;
  now: number;
  onAsk: (ask: ClipAsk, clip: Clip) => void;
  onChanged: () => void;
}

const LABELS: Record<ClipAction, string> = {
  cancel: 'Cancel',
  download: 'Download',
  link: 'Create a link',
  keep: 'Keep',
  release: 'Release',
  rename: 'Rename',
  delete: 'Delete',
};

export function ClipFacts({ clip }: { clip: Clip }) {
  const { camera } = useConsoleCameras();
  const range = rangeOf(clip);
  const plays = timelapsePlaysMs(clip);
  const facts = [
    (clip.camera_id && camera(clip.camera_id)?.name) || 'Unknown camera',
    range ? `${range.text} · ${formatSpan(range.lengthMs)}` : '',
    plays !== null ? `Plays ${formatSpan(plays)}` : '',
    clip.state === 'ready' && clip.size_bytes != null ? formatBytes(clip.size_bytes) : '',
  ].filter(Boolean);
  return <p class="clip-facts">{facts.join(' · ')}</p>;
}

export function ClipRow({ clip, can, linksOffered, phone, now, onAsk, onChanged }: ClipRowProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const errorToast = useErrorToast();
  const [renaming, setRenaming] = useState(false);
  const [downloading, setDownloading] = useState(false);
  const name = clipName(clip);
  const gone = clipIsGone(clip);
  const actions = clipActions(clip, can, linksOffered);

  const run = (action: ClipAction) => {
    switch (action) {
      case 'rename':
        setRenaming(true);
        return;
      case 'keep':
        api.patchClip(clip.id, { kept: true }).then(() => {
          toast('Clip kept');
          onChanged();
        }, errorToast);
        return;
      case 'download':
        setDownloading(true);
        downloadClip(api, clip)
          .catch(errorToast)
          .finally(() => setDownloading(false));
        return;
      default:
        onAsk(action, clip);
    }
  };

  const buttons = actions.filter((a) => a !== 'rename');
  return (
    <li class={gone ? 'clip-row gone' : 'clip-row'}>
      <div class="clip-main">
        <div class="disk-title">
          {renaming ? (
            <RenameClip clip={clip} onDone={() => setRenaming(false)} onChanged={onChanged} />
          ) : can.create && !gone ? (
            <button type="button" class="link clip-name" title="Rename" onClick={() => setRenaming(true)}>
              {name}
            </button>
          ) : (
            <span class="clip-name">{name}</span>
          )}
          {clip.kind === 'timelapse' && <Badge>Time-lapse</Badge>}
          {num(clip.share_count) > 0 && <Badge tone="info">Link</Badge>}
        </div>
        <ClipFacts clip={clip} />
        <ClipStatus clip={clip} name={name} now={now} />
      </div>
      <div class="clip-actions">
        {phone ? (
          actions.length > 0 && (
            <DropdownMenu
              trigger={(props) => <IconButton {...props} icon={EllipsisVertical} label={`Actions for ${name}`} />}
              items={actions.map((a) => ({ label: LABELS[a], danger: a === 'delete', onSelect: () => run(a) }))}
            />
          )
        ) : (
          buttons.map((a) =>
            a === 'delete' ? (
              <IconButton key={a} icon={Trash2} label={`Delete ${name}`} onClick={() => run(a)} />
            ) : (
              <Button
                key={a}
                small
                icon={a === 'cancel' ? Square : a === 'download' ? Download : undefined}
                busy={a === 'download' && downloading}
                onClick={() => run(a)}
              >
                {LABELS[a]}
              </Button>
            ),
          )
        )}
      </div>
    </li>
  );
}

function ClipStatus({ clip, name, now }: { clip: Clip; name: string; now: number }) {
  if (clipIsWorking(clip)) {
    return (
      <div class="clip-status">
        <Spinner /> {clip.stage || 'Being made'}
        {clip.progress != null && <Meter value={clip.progress} label={`${name} made so far`} />}
      </div>
    );
  }
  if (clip.state === 'failed') return <p class="clip-status danger">{clip.failure_reason || 'The recorder could not make this clip.'}</p>;
  if (clip.kept) return <p class="clip-status">{clip.kept_by_name ? `Kept by ${clip.kept_by_name}` : 'Kept'}</p>;
  if (clip.state === 'ready') {
    return (
      <p class="clip-status" title={clip.expires_at ? `Removed on ${dateTimeLabel(clip.expires_at)}` : undefined}>
        {removalText(clip, now)}
      </p>
    );
  }
  return null;
}

function RenameClip({ clip, onDone, onChanged }: { clip: Clip; onDone: () => void; onChanged: () => void }) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const errorToast = useErrorToast();
  const [text, setText] = useState(clip.label ?? '');
  // Set while a save runs and once the editing ended: Enter followed by the input losing focus saves
  // once, and the input losing focus as Escape removes it saves nothing.
  const saving = useRef(false);
  const cancel = () => {
    saving.current = true;
    onDone();
  };
  // Escape ends the renaming only: as the topmost holder of Escape, a surrounding dialog stays open.
  useEscapeKey(cancel);
  const save = async () => {
    if (saving.current) return;
    const label = text.trim();
    if (!label || label === (clip.label ?? '')) {
      onDone();
      return;
    }
    saving.current = true;
    try {
      await api.patchClip(clip.id, { label });
    } catch (error) {
      saving.current = false;
      errorToast(error);
      return;
    }
    toast('Clip renamed');
    onChanged();
    onDone();
  };
  return (
    <LimitedText
      class="clip-rename"
      aria-label="Name of the clip"
      autoFocus
      limit={CLIP_NAME_LIMIT}
      value={text}
      onChange={setText}
      onKeyDown={(e) => {
        if (e.key === 'Enter') {
          e.preventDefault();
          void save();
        }
      }}
      onBlur={() => void save()}
    />
  );
}
