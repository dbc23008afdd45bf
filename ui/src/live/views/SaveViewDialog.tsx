// Keeps the cameras on screen, in their order, as a named view.
import { useState } from 'preact/hooks';
import { Button, Field, Modal, useToast } from '../../kit';
import { count, sameName, type SavedView } from '../../common/live/views/model';
import { NameInput } from './NameInput';

export interface SaveViewDialogProps {
  cameras: string[];
  views: SavedView[];
  onSave: (view: { name: string; cameras: string[] }) => SavedView;
  onSaved?: (view: SavedView) => void;
  onClose: () => void;
}

export function SaveViewDialog({ cameras, views, onSave, onSaved, onClose }: SaveViewDialogProps) {
  const toast = useToast();
  const [name, setName] = useState('');
  const taken = name.trim() !== '' && views.some((v) => sameName(v.name, name));
  const ready = name.trim() !== '' && !taken;
  const save = () => {
    if (!ready) return;
    const saved = onSave({ name: name.trim(), cameras });
    toast('View saved');
    onSaved?.(saved);
    onClose();
  };
  return (
    <Modal
      title="Save view"
      description={`${count(cameras.length, 'camera')} in their current order.`}
      onClose={onClose}
      onSubmit={save}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" disabled={!ready}>
            Save view
          </Button>
        </>
      }
    >
      <Field
        label="Name"
        hint="For example “Perimeter” or “Front of house”."
        error={taken ? 'A view with this name already exists.' : undefined}
      >
        {(id) => <NameInput id={id} value={name} onChange={setName} autoFocus />}
      </Field>
    </Modal>
  );
}
