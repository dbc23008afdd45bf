// One person or vehicle: what the assistant knows of it, its pictures with
// their faces, and what a user may do with it.
import { GitMerge, ImagePlus, MoreHorizontal, Pencil, Trash2 } from 'lucide-preact';
import { useRef, useState } from 'preact/hooks';
import type { MemoryPicture, MemoryProfile } from '../core/api/ai';
import { useConsoleAccess, useConsoleCameras } from '../core/state';
import { Badge, Button, ConfirmDialog, dateTimeLabel, DropdownMenu, IconButton, useErrorToast, useToast } from '../kit';
import { ProfilePicture } from './ProfilePicture';
import {
  faceLabel,
  isSuggested,
  kindOf,
  MOST_PICTURES,
  nameOf,
  personFacts,
  pictureProblem,
  removePictureText,
  sightings,
  uploadedToast,
  vehicleFacts,
} from './profileRules';
import type { ProfileDialogRequest } from './profileDialogs';

export interface ProfileCardProps {
  profile: MemoryProfile;
  /** A person's vehicles. */
  vehicles: readonly MemoryProfile[];
  mergeable: boolean;
  mayChange: boolean;
  onDialog: (dialog: ProfileDialogRequest) => void;
  onChange: () => void;
}

export function ProfileCard({ profile, vehicles, mergeable, mayChange, onDialog, onChange }: ProfileCardProps) {
  const { api } = useConsoleAccess();
  const { camera } = useConsoleCameras();
  const toast = useToast();
  const errorToast = useErrorToast();
  const chooser = useRef<HTMLInputElement>(null);
  const [uploading, setUploading] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const [removing, setRemoving] = useState<MemoryPicture | null>(null);
  const name = nameOf(profile);
  const person = kindOf(profile) === 'person';
  const suggested = isSuggested(profile);
  const mayEdit = mayChange && !suggested;
  const seen = sightings(profile, (id) => camera(id)?.name);
  const full = profile.pictures.length >= MOST_PICTURES;

  const upload = async (file: File | undefined) => {
    if (!file) return;
    const problem = pictureProblem(file);
    if (problem) return toast(problem, 'error');
    setUploading(true);
    try {
      const picture = await api.uploadAIProfilePicture(profile.id, file);
      toast(uploadedToast(picture.face, name));
      onChange();
    } catch (error) {
      errorToast(error);
    } finally {
      setUploading(false);
    }
  };

  const confirm = async () => {
    setConfirming(true);
    try {
      await api.confirmAIProfile(profile.id);
      toast(`${name} confirmed`);
      onChange();
    } catch (error) {
      errorToast(error);
    } finally {
      setConfirming(false);
    }
  };

  return (
    <section class="card profile-card" aria-label={name}>
      <header class="profile-head">
        <h3 class="profile-name">{name}</h3>
        {!person && profile.plate && <span class="profile-plate">{profile.plate}</span>}
        {suggested && <Badge tone="warn">Not confirmed</Badge>}
        <span class="spacer" />
        {mayEdit && (
          <>
            <IconButton icon={Pencil} label={`Edit ${name}`} onClick={() => onDialog({ kind: 'edit', profile })} />
            {mergeable && (
              <IconButton icon={GitMerge} label={`Merge another ${kindOf(profile)} into ${name}`} onClick={() => onDialog({ kind: 'merge', profile })} />
            )}
            <IconButton icon={Trash2} label={`Delete ${name}`} onClick={() => onDialog({ kind: 'delete', profile })} />
          </>
        )}
      </header>
      <p class="profile-facts">{person ? personFacts(profile, vehicles) : vehicleFacts(profile)}</p>
      {seen && <p class="profile-facts">{seen}</p>}
      {profile.description && <p class="profile-description">{profile.description}</p>}
      {profile.notes && <p class="profile-notes">{profile.notes}</p>}
      <div class="profile-pictures">
        {profile.pictures.map((picture) => {
          const label = person ? faceLabel(picture) : null;
          return (
            <figure key={picture.id} class="profile-figure">
              <ProfilePicture picture={picture} alt={`${name}, picture added ${dateTimeLabel(picture.created_at)}`} />
              {label && <figcaption class={picture.face === 'ok' ? 'face-label' : 'face-label dim'}>{label}</figcaption>}
              {mayChange && (
                <span class="picture-menu">
                  <DropdownMenu
                    trigger={(props) => <IconButton icon={MoreHorizontal} small label="More for this picture" {...props} />}
                    items={[
                      { label: 'Move to…', onSelect: () => onDialog({ kind: 'move', profile, picture }) },
                      { label: 'Remove', danger: true, onSelect: () => setRemoving(picture) },
                    ]}
                  />
                </span>
              )}
            </figure>
          );
        })}
        {mayEdit && (
          <>
            <button type="button" class="profile-add-tile" disabled={full || uploading} onClick={() => chooser.current?.click()}>
              <ImagePlus size={18} aria-hidden="true" />
              {full ? `${MOST_PICTURES} pictures is the most` : 'Add picture'}
            </button>
            <input
              ref={chooser}
              type="file"
              accept="image/jpeg,image/png"
              hidden
              data-testid={`picture-chooser-${profile.id}`}
              onChange={(e) => {
                const file = e.currentTarget.files?.[0];
                e.currentTarget.value = '';
                void upload(file);
              }}
            />
          </>
        )}
      </div>
      {mayEdit && person && !profile.pictures.length && (
        <p class="field-hint">
          Use a picture where the face is clear, looks towards the camera and is at least 40 pixels wide. You can also use a face from an event, under
          Search.
        </p>
      )}
      {mayChange && suggested && (
        <footer class="profile-foot">
          <Button variant="primary" small busy={confirming} onClick={confirm}>
            Confirm
          </Button>
          <Button small onClick={() => onDialog({ kind: 'rename', profile })}>
            Rename
          </Button>
          {mergeable && (
            <Button small onClick={() => onDialog({ kind: 'merge', profile })}>
              Merge into…
            </Button>
          )}
          <Button small variant="danger" onClick={() => onDialog({ kind: 'delete', profile })}>
            Delete
          </Button>
        </footer>
      )}
      {removing && (
        <ConfirmDialog
          danger
          title="Remove this picture?"
          confirm="Remove picture"
          onConfirm={async () => {
            await api.deleteAIProfilePicture(removing.id);
            toast('Picture removed');
            onChange();
          }}
          onClose={() => setRemoving(null)}
        >
          {removePictureText(profile, removing)}
        </ConfirmDialog>
      )}
    </section>
  );
}
