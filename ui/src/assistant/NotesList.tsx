// The notes the assistant keeps, one card per place: the whole site first,
// then each camera by name.
import { Pencil, Plus, Trash2 } from 'lucide-preact';
import { useState } from 'preact/hooks';
import type { MemoryNote } from '../core/api/ai';
import { useConsoleAccess } from '../core/state';
import { Button, Card, ConfirmDialog, dateTimeLabel, EmptyState, IconButton, useToast } from '../kit';
import { noteSource, notesByPlace } from './memoryTexts';

export interface NotesListProps {
  notes: readonly MemoryNote[];
  cameraName: (id: string) => string;
  mayChange: boolean;
  onAdd: () => void;
  onEdit: (note: MemoryNote) => void;
  onChanged: () => void;
}

export function NotesList({ notes, cameraName, mayChange, onAdd, onEdit, onChanged }: NotesListProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const [deleting, setDeleting] = useState<MemoryNote | null>(null);
  if (!notes.length)
    return (
      <Card>
        <EmptyState title="No notes yet" action={mayChange ? <Button icon={Plus} onClick={onAdd}>Add note</Button> : undefined}>
          Write down what the assistant should know about this site or one camera, such as who comes on which day. It also notes what it learns
          from watching.
        </EmptyState>
      </Card>
    );
  return (
    <div class="memory-list">
      {notesByPlace(notes, cameraName).map((place) => (
        <Card key={place.cameraId} title={place.title}>
          {place.notes.map((note) => (
            <div key={note.id} class="memory-row">
              <div class="memory-row-text">
                <p>{note.text}</p>
                <p class="memory-row-meta">
                  {noteSource(note)} · {dateTimeLabel(note.updated_at)}
                </p>
              </div>
              {mayChange && (
                <>
                  <IconButton icon={Pencil} label="Edit this note" onClick={() => onEdit(note)} />
                  <IconButton icon={Trash2} label="Delete this note" onClick={() => setDeleting(note)} />
                </>
              )}
            </div>
          ))}
        </Card>
      ))}
      {deleting && (
        <ConfirmDialog
          danger
          title="Delete this note?"
          confirm="Delete note"
          onConfirm={async () => {
            await api.deleteAINote(deleting.id);
            toast('Note deleted');
            onChanged();
          }}
          onClose={() => setDeleting(null)}
        >
          The assistant will no longer know this: “{deleting.text}”
        </ConfirmDialog>
      )}
    </div>
  );
}
