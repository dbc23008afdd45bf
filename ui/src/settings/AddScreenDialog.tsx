// Approving a wall screen by the code it shows, or changing an approved
// screen's name and cameras.
import { useState } from 'preact/hooks';
import type { WallScreen } from '../core/api';
import { errorStatus } from '../core/errors';
import { useConsoleAccess, useConsoleCameras } from '../core/state';
import { Button, ErrorNotice, Field, LimitedText, Modal, Notice, useToast } from '../kit';
import { typedCode } from '../core/screenPairing';
import { useDialogAction } from '../kit/useDialogAction';
import { CameraPicker, reduceCameras } from '../common/CameraPicker';

const NAME_LIMIT = 64;
/** Six digits shown as "123 456". */
const CODE_FIELD_LIMIT = 7;

/** The address a screen opens to show its code. */
export const kioskAddress = () => `${location.origin}${location.pathname}#/kiosk`;

export interface AddScreenDialogProps {
  /** The screen to change; none to add one. */
  screen?: WallScreen;
  onDone: () => void;
  onClose: () => void;
}

export function AddScreenDialog({ screen, onDone, onClose }: AddScreenDialogProps) {
  const { api } = useConsoleAccess();
  const { cameras } = useConsoleCameras();
  const ids = cameras.map((c) => c.id);
  const toast = useToast();
  const action = useDialogAction();
  const [code, setCode] = useState('');
  const [name, setName] = useState(screen?.name ?? '');
  // Untouched, the choice follows the camera list, which may still be loading when the dialog opens.
  const [picked, setChosen] = useState<string[] | null>(null);
  const chosen = picked ?? (screen ? reduceCameras(screen.camera_ids, ids) : ids);
  const [tried, setTried] = useState(false);
  const digits = code.replace(/\D/g, '');
  const codeError = !screen && digits.length !== 6 ? 'Enter the 6 digits the screen shows.' : null;
  const nameError = screen && !name.trim() ? 'Give the screen a name.' : null;
  const camerasError = chosen.length === 0 ? 'Choose at least one camera.' : null;

  const submit = () => {
    setTried(true);
    if (codeError || nameError || camerasError || action.busy) return;
    const cameraIds = reduceCameras(chosen, ids);
    void action.run(
      async () => {
        const answer = screen
          ? await api.updateScreen(screen.id, { name: name.trim(), camera_ids: cameraIds })
          : await api.approveScreen({ code: digits, name: name.trim(), camera_ids: cameraIds });
        toast(`${answer.name || name.trim()} ${screen ? 'changed' : 'added'}`);
      },
      () => {
        onDone();
        onClose();
      },
    );
  };

  return (
    <Modal
      title={screen ? `Change ${screen.name}` : 'Add screen'}
      description={screen ? 'The screen picks up the change within a minute.' : 'Enter the code the screen shows, then choose what it may show.'}
      onClose={onClose}
      onSubmit={submit}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={action.busy}>
            {screen ? 'Save' : 'Add screen'}
          </Button>
        </>
      }
    >
      {!screen && (
        <Field label="Code" hint={`On the screen, open ${kioskAddress()} to see its code.`} error={tried ? codeError : null}>
          {(id) => (
            <LimitedText id={id} inputMode="numeric" limit={CODE_FIELD_LIMIT} filter={typedCode} placeholder="123 456" autocomplete="off" value={code} onChange={setCode} />
          )}
        </Field>
      )}
      <Field label="Name" hint={screen ? undefined : 'Leave blank to use the name the screen gives, such as TV (Chrome).'} error={tried ? nameError : null}>
        {(id) => (
          <LimitedText id={id} limit={NAME_LIMIT} placeholder={screen ? undefined : 'Kitchen tablet'} value={name} onChange={setName} />
        )}
      </Field>
      <CameraPicker label="Cameras it may show" cameras={cameras} value={chosen} onChange={setChosen} />
      {tried && camerasError && <Notice tone="danger">{camerasError}</Notice>}
      {action.failed && (
        errorStatus(action.error) === 404 ? (
          <Notice tone="danger">No screen is showing that code. Check it, or wait for the screen to show a new one.</Notice>
        ) : (
          <ErrorNotice error={action.error} />
        )
      )}
    </Modal>
  );
}
