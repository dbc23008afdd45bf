// The investigation's folder: its summary, the items in order with a kind
// filter, editing texts, moving and removing items, and adding notes.
import { useEffect, useRef, useState } from 'preact/hooks';
import { ChatText } from '../common/chat/ChatText';
import type { Case, CaseItem } from '../core/api';
import { useConsoleAccess, useConsoleCameras } from '../core/state';
import { Button, EmptyState } from '../kit';
import { FolderItem, NOTE_LIMIT } from './FolderItem';
import { kindLabel, kindsPresent } from './itemKinds';
import type { Locked } from './pageRules';
import { assistantActorLabel, countLabel } from '../core/investigations/texts';
import { TextEditor } from './TextEditor';

type Editing = null | 'summary' | 'note' | string;

export interface InvestigationFolderProps {
  investigation: Case;
  items: CaseItem[];
  selected: string | null;
  locked: Locked;
  justAdded: string | null;
  onJustAddedSeen: () => void;
  onPick: (item: CaseItem) => void;
  onRemove: (item: CaseItem) => void;
  onMove: (item: CaseItem, step: -1 | 1) => void;
  onText: (item: CaseItem, text: string) => Promise<unknown>;
  onSummary: (text: string) => Promise<unknown>;
  onNote: (text: string) => Promise<unknown>;
}

export function InvestigationFolder(props: InvestigationFolderProps) {
  const { investigation: c, items, selected, locked } = props;
  const { session } = useConsoleAccess();
  const { camera } = useConsoleCameras();
  const [filter, setFilter] = useState('all');
  const [editing, setEditing] = useState<Editing>(null);
  const list = useRef<HTMLOListElement>(null);
  const editable = locked === null;
  const kinds = kindsPresent(items);
  const shownFilter = kinds.some((k) => k.kind === filter) ? filter : 'all';
  const shown = shownFilter === 'all' ? items : items.filter((i) => i.kind === shownFilter);

  useEffect(() => {
    if (!props.justAdded) return;
    setEditing(props.justAdded);
    props.onJustAddedSeen();
  }, [props.justAdded]);

  useEffect(() => {
    list.current?.querySelector('[aria-current="true"]')?.scrollIntoView?.({ block: 'nearest' });
  }, [selected, items.length]);

  const titleOf = (item: CaseItem) => {
    if (!item.camera_id) return kindLabel(item.kind);
    return `${kindLabel(item.kind)} · ${camera(item.camera_id)?.name ?? 'Removed camera'}`;
  };

  const summaryEmpty = editable ? 'No summary yet. Write what happened, or ask the assistant to.' : 'No summary was written.';
  const emptyText =
    locked === null
      ? 'Mark a clip in the player and press Add clip, take a snapshot of the moment on screen, add a note below, or ask the assistant to find the footage.'
      : locked === 'closed'
        ? 'This investigation was closed with nothing in it.'
        : 'Nothing has been added to this investigation.';

  return (
    <section class="investigation-folder" aria-label="Folder">
      <div class="folder-head">
        <h3>Folder</h3>
        <span class="muted">{countLabel(items.length, 'item')}</span>
        {kinds.length > 1 && (
          <select aria-label="Show only one kind of item" value={shownFilter} onChange={(e) => setFilter(e.currentTarget.value)}>
            <option value="all">All items</option>
            {kinds.map((k) => (
              <option key={k.kind} value={k.kind}>
                {`${k.label} (${k.count})`}
              </option>
            ))}
          </select>
        )}
      </div>

      <div class="folder-summary">
        <h4>
          Summary
          {editable && editing !== 'summary' && (
            <button type="button" class="link" onClick={() => setEditing('summary')}>
              {c.summary ? 'Edit' : 'Write one'}
            </button>
          )}
        </h4>
        {editing === 'summary' ? (
          <TextEditor
            label="Summary of the investigation"
            initial={c.summary}
            rows={5}
            limit={NOTE_LIMIT}
            onSave={props.onSummary}
            onDone={() => setEditing(null)}
          />
        ) : c.summary ? (
          <>
            <ChatText text={c.summary} />
            {c.summary_by?.kind === 'ai' && <p class="muted small">Written by {assistantActorLabel(c.summary_by)}</p>}
          </>
        ) : (
          <p class="muted">{summaryEmpty}</p>
        )}
      </div>

      {items.length === 0 ? (
        <EmptyState title="Nothing in the folder yet">{emptyText}</EmptyState>
      ) : (
        <ol class="folder-items" ref={list}>
          {shown.map((item, i) => (
            <FolderItem
              key={item.id}
              item={item}
              title={titleOf(item)}
              me={session.username}
              current={item.id === selected}
              editing={editing === item.id}
              actions={editable}
              movable={shownFilter === 'all' && items.length > 1}
              first={i === 0}
              last={i === shown.length - 1}
              onPick={() => props.onPick(item)}
              onEdit={(on) => setEditing(on ? item.id : null)}
              onSave={(text) => props.onText(item, text)}
              onMove={(step) => props.onMove(item, step)}
              onRemove={() => props.onRemove(item)}
            />
          ))}
        </ol>
      )}

      {shownFilter !== 'all' && (
        <p class="muted small">{`Showing ${kindLabel(shownFilter).toLowerCase()} items only. Show all items to change their order.`}</p>
      )}

      <div class="folder-foot">
        {locked === 'read-only' ? (
          <p class="muted small">Your account can read investigations but not change them.</p>
        ) : locked === 'closed' ? (
          <p class="muted small">This investigation is closed. Reopen it to change the folder.</p>
        ) : editing === 'note' ? (
          <TextEditor label="New note" initial="" rows={3} limit={NOTE_LIMIT} required onSave={props.onNote} onDone={() => setEditing(null)} />
        ) : (
          <Button small onClick={() => setEditing('note')}>
            Add note
          </Button>
        )}
      </div>
    </section>
  );
}
