// One item of the folder: its title and still, its time, its text or caption,
// an audit excerpt's entries, who added it and what can be done with it.
import { ArrowDown, ArrowUp, Camera, FileText, Film, Image, Images, Pencil, ScrollText, Trash2, Zap } from 'lucide-preact';
import { checkedAddress } from '../core/address';
import type { CaseItem } from '../core/api';
import { useSnapshot } from '../core/snapshots';
import { formatBytes, formatSpan } from '../core/wasm';
import { dateTimeLabel, IconButton } from '../kit';
import type { Icon } from '../kit';
import { itemFromMs, kindLabel } from './itemKinds';
import { actorLabel, assistantActorLabel, itemTimeLabel } from '../core/investigations/texts';
import { TextEditor } from './TextEditor';
import { own } from '../core/own';

export const CAPTION_LIMIT = 500;
export const NOTE_LIMIT = 10_000;

const ICONS: Record<string, Icon> = {
  clip: Film,
  snapshot: Image,
  frame_sequence: Images,
  event: Zap,
  audit_excerpt: ScrollText,
  note: FileText,
};

function Thumb({ item }: { item: CaseItem }) {
  const from = itemFromMs(item);
  const still =
    (item.kind === 'event' || (item.has_footage && ['clip', 'snapshot', 'frame_sequence'].includes(item.kind))) &&
    !!item.camera_id &&
    !Number.isNaN(from);
  const url = useSnapshot(still ? item.camera_id : null, { atMs: from, enabled: still, width: 160 });
  const Glyph = own(ICONS, item.kind) ?? Camera;
  return <span class="folder-thumb">{url ? <img src={checkedAddress(url)} alt="" /> : <Glyph size={16} aria-hidden="true" />}</span>;
}

export interface FolderItemProps {
  item: CaseItem;
  title: string;
  me: string;
  current: boolean;
  editing: boolean;
  actions: boolean;
  first: boolean;
  last: boolean;
  movable: boolean;
  onPick: () => void;
  onEdit: (on: boolean) => void;
  onSave: (text: string) => Promise<unknown>;
  onMove: (step: -1 | 1) => void;
  onRemove: () => void;
}

export function FolderItem(props: FolderItemProps) {
  const { item, title, me, current, editing, actions } = props;
  const note = item.kind === 'note';
  const by = item.added_by?.kind === 'ai' ? assistantActorLabel(item.added_by) : actorLabel(item.added_by, me);
  const entries = item.audit_entries ?? [];
  return (
    <li class={current ? 'folder-item current' : 'folder-item'} aria-current={current ? 'true' : undefined} data-item={item.id}>
      <button type="button" class="folder-item-head" onClick={props.onPick}>
        <Thumb item={item} />
        <span>
          <strong>{title}</strong>
          <span class="muted small">{itemTimeLabel(item, formatSpan)}</span>
          {item.kind === 'event' && item.event?.message && <span class="small">{item.event.message}</span>}
        </span>
      </button>
      {editing ? (
        <TextEditor
          label={note ? 'Note' : `Caption for ${title}`}
          initial={note ? item.text : item.caption ?? ''}
          rows={4}
          limit={note ? NOTE_LIMIT : CAPTION_LIMIT}
          required={note}
          onSave={props.onSave}
          onDone={() => props.onEdit(false)}
        />
      ) : note ? (
        <p class="folder-text">{item.text}</p>
      ) : (
        item.caption && <p class="folder-text">{item.caption}</p>
      )}
      {item.kind === 'audit_excerpt' && (
        <details>
          <summary>
            {entries.length === 1 ? '1 entry' : `${entries.length} entries`} from the audit log
          </summary>
          {entries.length > 0 && (
            <table>
              <thead>
                <tr>
                  <th>Time</th>
                  <th>Who</th>
                  <th>Action</th>
                  <th>Result</th>
                </tr>
              </thead>
              <tbody>
                {entries.map((e) => (
                  <tr key={e.id}>
                    <td>{dateTimeLabel(e.occurred_at)}</td>
                    <td>{e.actor_id}</td>
                    <td>{e.action}</td>
                    <td>{e.outcome}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
        </details>
      )}
      {['clip', 'snapshot', 'frame_sequence'].includes(item.kind) && item.has_footage === false && (
        <p class="muted small">Its footage is no longer on the recorder</p>
      )}
      <p class="muted small">
        Added by {by}
        {(item.held_bytes ?? 0) > 0 && ` · holds ${formatBytes(item.held_bytes!)}`}
      </p>
      {actions && !editing && (
        <div class="folder-item-actions">
          {props.movable && (
            <>
              <IconButton small icon={ArrowUp} label={`Move ${title} up`} disabled={props.first} onClick={() => props.onMove(-1)} />
              <IconButton small icon={ArrowDown} label={`Move ${title} down`} disabled={props.last} onClick={() => props.onMove(1)} />
            </>
          )}
          <IconButton
            small
            icon={Pencil}
            label={note ? 'Edit this note' : item.caption ? `Edit the caption of ${title}` : `Add a caption to ${title}`}
            onClick={() => props.onEdit(true)}
          />
          <IconButton small icon={Trash2} label={`Remove ${title} from the folder`} onClick={props.onRemove} />
        </div>
      )}
    </li>
  );
}
