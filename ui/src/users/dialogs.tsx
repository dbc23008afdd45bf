// The dialogs of the users tab. Each shows its failure inside itself and
// stays open; after a change it calls `onDone` (the screen reloads) and closes.
import type { ComponentChildren } from 'preact';
import { useState } from 'preact/hooks';
import type { RecorderUser } from '../core/api';
import { useConsoleAccess, useConsoleCameras } from '../core/state';
import { Button, ErrorNotice, Field, Modal, useToast } from '../kit';
import { useDialogAction } from '../kit/useDialogAction';
import { CameraLimitField, LimitNotice, PasswordField, RoleField, type CameraLimit } from './fields';
import {
  isAdministratorRole,
  isLimited,
  passwordProblem,
  roleChoices,
  roleLabel,
  shownName,
  usernameProblem,
} from './rules';
import { reduceCameras } from '../common/CameraPicker';

export interface UserDialogProps {
  user: RecorderUser;
  onDone: () => void;
  onClose: () => void;
}

const described = (user: RecorderUser) => `${shownName(user)} (${user.username})`;

function DialogFrame(props: {
  title: string;
  description?: string;
  submit: string;
  busy: boolean;
  disabled?: boolean;
  error: unknown;
  failed: boolean;
  onSubmit: () => void;
  onClose: () => void;
  children: ComponentChildren;
}) {
  return (
    <Modal
      title={props.title}
      description={props.description}
      onClose={props.onClose}
      onSubmit={props.onSubmit}
      footer={
        <>
          <Button onClick={props.onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={props.busy} disabled={props.disabled}>
            {props.submit}
          </Button>
        </>
      }
    >
      {props.children}
      {props.failed && <ErrorNotice error={props.error} />}
    </Modal>
  );
}

/** The cameras as the picker and the reduction need them. */
function useCameraIds() {
  const { cameras } = useConsoleCameras();
  return { cameras, ids: cameras.map((c) => c.id) };
}

export function AddUserDialog({ taken, limits, onDone, onClose }: { taken: ReadonlySet<string>; limits: boolean; onDone: () => void; onClose: () => void }) {
  const { api } = useConsoleAccess();
  const { cameras, ids } = useCameraIds();
  const toast = useToast();
  const action = useDialogAction();
  const [username, setUsername] = useState('');
  const [displayName, setDisplayName] = useState('');
  const [role, setRole] = useState('viewer');
  const [limit, setLimit] = useState<CameraLimit>(null);
  const [password, setPassword] = useState('');
  const [tried, setTried] = useState(false);
  const nameProblem = usernameProblem(username, taken);
  const passProblem = passwordProblem(password);
  const limited = limits && !isAdministratorRole(role) && limit !== null;
  const submit = () => {
    setTried(true);
    if (nameProblem || passProblem) return;
    const body: Record<string, unknown> = { username: username.trim(), password, role };
    if (displayName.trim()) body.display_name = displayName.trim();
    if (limited) Object.assign(body, { camera_scope: 'listed', camera_ids: reduceCameras(limit, ids) });
    void action.run(
      () => api.createUser(body),
      () => {
        setPassword('');
        toast('User added');
        onDone();
        onClose();
      },
    );
  };
  return (
    <DialogFrame title="Add user" submit="Add user" {...action} onSubmit={submit} onClose={onClose}>
      <Field label="Username" error={tried ? nameProblem : null}>
        {(id) => <input id={id} autocomplete="off" autocapitalize="off" spellcheck={false} value={username} onInput={(e) => setUsername(e.currentTarget.value)} />}
      </Field>
      <Field label="Display name" hint="Optional.">
        {(id) => <input id={id} value={displayName} onInput={(e) => setDisplayName(e.currentTarget.value)} />}
      </Field>
      <RoleField roles={roleChoices()} value={role} onChange={setRole} />
      {limits && <CameraLimitField role={role} value={limit} onChange={setLimit} cameras={cameras} />}
      {limited && <LimitNotice />}
      <PasswordField label="Password" value={password} onInput={setPassword} error={tried ? passProblem : null} />
    </DialogFrame>
  );
}

export function ChangeRoleDialog({ user, onDone, onClose }: UserDialogProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const action = useDialogAction();
  const [role, setRole] = useState(user.role);
  const limited = isLimited(user);
  const submit = () => {
    if (role === user.role) return onClose();
    void action.run(
      () => api.setUserRole(user.id, role),
      () => {
        toast(`Role changed to ${roleLabel(role)}`);
        onDone();
        onClose();
      },
    );
  };
  return (
    <DialogFrame title="Change role" description={described(user)} submit="Save changes" disabled={role === user.role} {...action} onSubmit={submit} onClose={onClose}>
      <RoleField roles={roleChoices(user.role)} value={role} onChange={setRole} />
      {limited && isAdministratorRole(role) && <p class="field-hint">Making this person an administrator removes their camera limit.</p>}
      <p class="field-hint">
        {limited && !isAdministratorRole(role)
          ? 'A new role applies at once.'
          : 'A new role applies the next time they sign in, and within 12 hours at the latest.'}
      </p>
    </DialogFrame>
  );
}

const sameSet = (a: string[], b: string[]) => a.length === b.length && a.every((id) => b.includes(id));

export function LimitCamerasDialog({ user, onDone, onClose }: UserDialogProps) {
  const { api } = useConsoleAccess();
  const { cameras, ids } = useCameraIds();
  const toast = useToast();
  const action = useDialogAction();
  const start: CameraLimit = isLimited(user) ? reduceCameras(user.camera_ids ?? [], ids) : null;
  // Untouched, the value follows the camera list, which may still be loading when the dialog opens.
  const [picked, setLimit] = useState<CameraLimit | undefined>(undefined);
  const limit = picked === undefined ? start : picked;
  const unchanged = limit === null ? start === null : start !== null && sameSet(reduceCameras(limit, ids), start);
  const submit = () => {
    if (unchanged) return onClose();
    void action.run(
      () => api.setUserCameras(user.id, limit ? reduceCameras(limit, ids) : null),
      () => {
        toast('Cameras updated');
        onDone();
        onClose();
      },
    );
  };
  return (
    <DialogFrame title="Limit cameras" description={described(user)} submit="Save changes" disabled={unchanged} {...action} onSubmit={submit} onClose={onClose}>
      <CameraLimitField role={user.role} value={limit} onChange={setLimit} cameras={cameras} />
      <p class="field-hint">The change applies at once. Their earlier assistant chats are hidden while their cameras differ from when the chat was started.</p>
      {limit !== null && <LimitNotice />}
    </DialogFrame>
  );
}

export function ResetPasswordDialog({ user, onDone, onClose }: UserDialogProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const action = useDialogAction();
  const [password, setPassword] = useState('');
  const [tried, setTried] = useState(false);
  const problem = passwordProblem(password);
  const submit = () => {
    setTried(true);
    if (problem) return;
    void action.run(
      () => api.resetUserPassword(user.id, password),
      () => {
        setPassword('');
        toast('Password reset');
        onDone();
        onClose();
      },
    );
  };
  return (
    <DialogFrame title="Reset password" description={described(user)} submit="Reset password" {...action} onSubmit={submit} onClose={onClose}>
      <PasswordField label="New password" value={password} onInput={setPassword} error={tried ? problem : null} />
      <p class="field-hint">Give the new password to the user yourself. They will be asked to choose their own the next time they sign in.</p>
    </DialogFrame>
  );
}
