// Adding or correcting one note: its text, counted in characters as people
// see them, and the place it is about.
import { useState } from 'preact/hooks';
import type { MemoryNote } from '../core/api/ai';
import { useConsoleAccess } from '../core/state';
import { Button, ErrorNotice, Field, LimitedText, Modal, roomLeft, useToast } from '../kit';
import { useDialogAction } from './useDialogAction';
import { NOTE_LIMIT, REMOVED_CAMERA } from './memoryTexts';

export interface NoteDialogProps {
  note: MemoryNote | null;
  cameras: readonly { id: string; name: string }[];
  onClose: () => void;
  onDone: () => void;
}

export function NoteDialog({ note, cameras, onClose, onDone }: NoteDialogProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const [text, setText] = useState(note?.text ?? '');
  const [cameraId, setCameraId] = useState(note?.camera_id ?? '');
  const removed = cameraId !== '' && !cameras.some((c) => c.id === cameraId);
  const ready = text.trim() !== '';

  const { busy, failure, submit } = useDialogAction(
    async () => {
      if (note) {
        const change: Record<string, string> = {};
        if (text.trim() !== (note.text ?? '')) change.text = text.trim();
        if (cameraId !== (note.camera_id ?? '')) change.camera_id = cameraId;
        if (Object.keys(change).length) await api.patchAINote(note.id, change);
        toast('Note saved');
      } else {
        await api.createAINote(cameraId ? { text: text.trim(), camera_id: cameraId } : { text: text.trim() });
        toast('Note added');
      }
    },
    onDone,
    onClose,
  );
  const save = () => ready && submit();

  return (
    <Modal
      title={note ? 'Edit note' : 'Add note'}
      description={note?.source === 'assistant' ? 'The assistant learned this from watching. Correct it if it is wrong.' : undefined}
      onClose={onClose}
      onSubmit={save}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={busy} disabled={!ready}>
            {note ? 'Save' : 'Add note'}
          </Button>
        </>
      }
    >
      <Field label="What to remember" hint={`A note is something to know, never an order. ${roomLeft(text, NOTE_LIMIT)} characters left.`}>
        {(id) => <LimitedText id={id} class="input" multiline rows={4} limit={NOTE_LIMIT} value={text} onChange={setText} />}
      </Field>
      <Field label="About">
        {(id) => (
          <select id={id} class="input" value={cameraId} onChange={(e) => setCameraId(e.currentTarget.value)}>
            <option value="">The whole site</option>
            {removed && <option value={cameraId}>{REMOVED_CAMERA}</option>}
            {cameras.map((c) => (
              <option key={c.id} value={c.id}>
                {c.name}
              </option>
            ))}
          </select>
        )}
      </Field>
      {failure && <ErrorNotice error={failure.error} />}
    </Modal>
  );
}
