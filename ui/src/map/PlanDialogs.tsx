// Adding, renaming and deleting a floor plan. A plan exists once its picture
// is stored and the list written, so the picture is written first and waited
// for; a failure leaves the dialog open and changes nothing else.
import { useState } from 'preact/hooks';
import { checkedPicture } from '../core/address';
import { useLatestToken } from '../core/latest';
import { PREFS_NOT_READ, useConsoleAccess, useConsoleAccount } from '../core/state';
import { Button, ConfirmDialog, ErrorNotice, Field, LimitedText, Modal, Spinner, useToast } from '../kit';
import { nameFromFile, pictureSummary, PICTURE_TYPES, preparePicture, type PreparedPicture } from './preparePicture';
import { addedImages, NAME_LIMIT, newPlanId, planImageKey, PLANS_KEY, readPlans, roomFor, type FloorPlan } from './prefs';

export const NO_ROOM = 'There is no room for another floor plan. Delete one you no longer need, then add this one.';

/** The name's error, if any: empty, or already another plan's (ignoring case). */
export function nameError(name: string, plans: FloorPlan[], ownId?: string): string | null {
  const trimmed = name.trim();
  if (!trimmed) return 'Enter a name.';
  const taken = plans.some((p) => p.id !== ownId && p.name.toLowerCase() === trimmed.toLowerCase());
  return taken ? 'Another floor plan already has this name.' : null;
}

function NameField({ name, setName, error }: { name: string; setName: (name: string) => void; error: string | null }) {
  return (
    <Field label="Name" error={error}>
      {(id) => (
        <LimitedText id={id} class="input" limit={NAME_LIMIT} placeholder="Ground floor" value={name} onChange={setName} />
      )}
    </Field>
  );
}

export interface AddFloorPlanDialogProps {
  plans: FloorPlan[];
  onClose: () => void;
  onAdded: (id: string) => void;
}

export function AddFloorPlanDialog({ plans, onClose, onAdded }: AddFloorPlanDialogProps) {
  const { api } = useConsoleAccess();
  const { prefs, prefsStatus, setPref } = useConsoleAccount();
  const toast = useToast();
  const [name, setName] = useState('');
  const [picture, setPicture] = useState<PreparedPicture | null>(null);
  const [pictureError, setPictureError] = useState<string | null>(null);
  const [preparing, setPreparing] = useState(false);
  const [saving, setSaving] = useState(false);
  const [tried, setTried] = useState(false);
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);
  const [noRoom, setNoRoom] = useState(false);
  // Each file chosen starts a new preparation; one that finishes after a newer one began is dropped.
  const preparations = useLatestToken();

  const choose = async (file: File | undefined) => {
    if (!file) return;
    const current = preparations.take();
    setPreparing(true);
    setPicture(null);
    setPictureError(null);
    setNoRoom(false);
    if (!name.trim()) setName(nameFromFile(file.name));
    const result = await preparePicture(file);
    if (!current()) return;
    setPreparing(false);
    if (result.ok) setPicture(result.picture);
    else setPictureError(result.error);
  };

  const error = nameError(name, plans);
  const submit = async () => {
    setTried(true);
    if (error || !picture || preparing || saving) return;
    setFailure(null);
    // The room left and the other plans are known only once the preferences were read.
    if (prefsStatus !== 'ready') return setFailure({ error: new Error(PREFS_NOT_READ) });
    if (!roomFor(prefs, addedImages, picture.dataUrl)) return setNoRoom(true);
    setNoRoom(false);
    setSaving(true);
    const id = newPlanId();
    try {
      await api.putPrefs({ [planImageKey(id)]: picture.dataUrl });
    } catch (cause) {
      setSaving(false);
      return setFailure({ error: cause });
    }
    addedImages.set(id, picture.dataUrl);
    try {
      await setPref(PLANS_KEY, (stored) => [...readPlans(stored), { id, name: name.trim(), places: {} }]);
    } catch (cause) {
      setSaving(false);
      return setFailure({ error: cause });
    }
    toast('Floor plan added');
    onAdded(id);
  };

  const shownPictureError = pictureError ?? (tried && !picture && !preparing ? 'Choose an image of the floor plan.' : null);
  return (
    <Modal
      title="Add floor plan"
      description="Upload a drawing or photo of a floor, then place cameras on it."
      onClose={onClose}
      onSubmit={submit}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={saving} disabled={preparing}>
            Add floor plan
          </Button>
        </>
      }
    >
      <Field label="Image" hint="PNG, JPEG or WebP. Large images are reduced to fit." error={shownPictureError}>
        {(id) => (
          <input id={id} type="file" accept={PICTURE_TYPES.join(',')} onChange={(event) => choose(event.currentTarget.files?.[0])} />
        )}
      </Field>
      {preparing && <Spinner />}
      {picture && (
        <figure class="map-plan-preview">
          <img src={checkedPicture(picture.dataUrl)} alt="Preview of the floor plan" />
          <figcaption>{pictureSummary(picture)}</figcaption>
        </figure>
      )}
      <NameField name={name} setName={setName} error={tried ? error : null} />
      {noRoom && <p class="field-error" role="alert">{NO_ROOM}</p>}
      {failure && <ErrorNotice error={failure.error} />}
    </Modal>
  );
}

export function RenamePlanDialog({ plan, plans, onClose }: { plan: FloorPlan; plans: FloorPlan[]; onClose: () => void }) {
  const { setPref } = useConsoleAccount();
  const toast = useToast();
  const [name, setName] = useState(plan.name);
  const [tried, setTried] = useState(false);
  const [saving, setSaving] = useState(false);
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);
  const error = nameError(name, plans, plan.id);
  const submit = async () => {
    setTried(true);
    if (error || saving) return;
    const trimmed = name.trim();
    if (trimmed !== plan.name) {
      setSaving(true);
      setFailure(null);
      try {
        await setPref(PLANS_KEY, (stored) => readPlans(stored).map((p) => (p.id === plan.id ? { ...p, name: trimmed } : p)));
      } catch (cause) {
        setSaving(false);
        return setFailure({ error: cause });
      }
      toast('Floor plan renamed');
    }
    onClose();
  };
  return (
    <Modal
      title="Rename floor plan"
      onClose={onClose}
      onSubmit={submit}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={saving}>
            Save changes
          </Button>
        </>
      }
    >
      <NameField name={name} setName={setName} error={tried ? error : null} />
      {failure && <ErrorNotice error={failure.error} />}
    </Modal>
  );
}

export interface DeletePlanDialogProps {
  plan: FloorPlan;
  onClose: () => void;
  onDeleted: () => void;
}

export function DeletePlanDialog({ plan, onClose, onDeleted }: DeletePlanDialogProps) {
  const { api } = useConsoleAccess();
  const { setPref } = useConsoleAccount();
  const toast = useToast();
  const placed = Object.keys(plan.places).length > 0;
  const remove = async () => {
    const key = planImageKey(plan.id);
    await api.putPrefs({ [key]: null });
    addedImages.delete(plan.id);
    // The picture is gone already; this second write only brings the page's copy in step, and may fail unseen.
    setPref(key, () => null).catch(() => {});
    await setPref(PLANS_KEY, (stored) => readPlans(stored).filter((p) => p.id !== plan.id));
    onDeleted();
    toast('Floor plan deleted');
  };
  return (
    <ConfirmDialog title="Delete floor plan" confirm="Delete floor plan" danger onConfirm={remove} onClose={onClose}>
      The floor plan “{plan.name}” and its image will be deleted
      {placed ? ', along with where cameras are placed on it' : ''}. Cameras and recordings are not affected. This cannot
      be undone.
    </ConfirmDialog>
  );
}
