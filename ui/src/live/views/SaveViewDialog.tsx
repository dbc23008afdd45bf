// Keeps the cameras on screen, in their order, as a named view.
import { useState } from 'preact/hooks';
import { Button, ErrorNotice, Field, Modal, useToast } from '../../kit';
import { count, sameName, type SavedView } from '../../common/live/views/model';
import { NameInput } from './NameInput';

export interface SaveViewDialogProps {
  cameras: string[];
  views: SavedView[];
  /** Resolves once the recorder kept the view; refuses a name another view has. */
  onSave: (view: { name: string; cameras: string[] }, unique: true) => Promise<SavedView>;
  onSaved?: (view: SavedView) => void;
  onClose: () => void;
}

export function SaveViewDialog({ cameras, views, onSave, onSaved, onClose }: SaveViewDialogProps) {
  const toast = useToast();
  const [name, setName] = useState('');
  const taken = name.trim() !== '' && views.some((v) => sameName(v.name, name));
  const ready = name.trim() !== '' && !taken;
  const [saving, setSaving] = useState(false);
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);
  const save = async () => {
    if (!ready || saving) return;
    setSaving(true);
    setFailure(null);
    let saved: SavedView;
    try {
      saved = await onSave({ name: name.trim(), cameras }, true);
    } catch (error) {
      setSaving(false);
      return setFailure({ error });
    }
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
          <Button type="submit" variant="primary" disabled={!ready} busy={saving}>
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
      {failure && <ErrorNotice error={failure.error} />}
    </Modal>
  );
}
