// The users section: who can sign in to the recorder and what they may do,
// the roles explained, and the recorder's audit log.
import { UserPlus } from 'lucide-preact';
import { useState } from 'preact/hooks';
import type { RecorderUser } from '../core/api';
import { useLoader } from '../core/loaders';
import { useConsoleAccess, useConsoleCameras } from '../core/state';
import { Button, ConfirmDialog, EmptyState, ErrorNotice, Spinner, Tabs, useErrorToast, useToast } from '../kit';
import { ScreenFrame } from '../kit/ScreenFrame';
import type { SectionScreenProps } from '../shell/sections';
import { AuditLogTab } from './AuditLogTab';
import { AddUserDialog, ChangeRoleDialog, LimitCamerasDialog, ResetPasswordDialog } from './dialogs';
import { RolesTab } from './RolesTab';
import { headLine, limitsSupported, shownName, sortUsers } from './rules';
import { UsersTable, type UserAction } from './UsersTable';
import './users.css';

type TabName = 'users' | 'roles' | 'audit';
type Open = { action: Exclude<UserAction, 'toggle'>; user: RecorderUser } | { action: 'add' } | null;

export function UsersScreen({ label }: SectionScreenProps) {
  const { api, session, limited } = useConsoleAccess();
  const { cameras } = useConsoleCameras();
  const toast = useToast();
  const errorToast = useErrorToast();
  const list = useLoader(() => api.users(), [api]);
  const [tab, setTab] = useState<TabName>('users');
  const [open, setOpen] = useState<Open>(null);
  const [toggling, setToggling] = useState<string | null>(null);
  const users = list.data ? sortUsers(list.data) : [];
  const limits = limitsSupported(users);
  const cameraIds = cameras.map((c) => c.id);
  // A limited user never sees the audit log, even if its tab was open.
  const shownTab = limited && tab === 'audit' ? 'users' : tab;
  const close = () => setOpen(null);
  const reload = list.reload;

  const toggle = async (user: RecorderUser) => {
    setToggling(user.id);
    try {
      await api.patchUser(user.id, { is_active: !user.is_active });
      toast(`${shownName(user)} ${user.is_active ? 'disabled' : 'enabled'}`);
      reload();
    } catch (error) {
      errorToast(error);
    } finally {
      setToggling(null);
    }
  };
  const onAction = (user: RecorderUser, action: UserAction) =>
    action === 'toggle' ? void toggle(user) : setOpen({ action, user });

  const addButton = (
    <Button variant="primary" icon={UserPlus} onClick={() => setOpen({ action: 'add' })}>
      Add user
    </Button>
  );
  const usersTab = () => {
    if (list.error != null && !list.data) return <ErrorNotice error={list.error} onRetry={reload} />;
    if (!list.data) return <Spinner />;
    if (users.length === 0)
      return (
        <EmptyState title="No users" action={addButton}>
          Add a user to give someone their own sign-in.
        </EmptyState>
      );
    return <UsersTable users={users} me={session.username} cameraIds={cameraIds} limits={limits} toggling={toggling} onAction={onAction} />;
  };

  return (
    <ScreenFrame section="users" label={label}>
      <div class="users-screen">
        <header class="screen-head">
          <div>
            <h1>Users</h1>
            <p class="screen-sub">{list.data ? headLine(users) : 'People who can sign in to this recorder'}</p>
          </div>
          {addButton}
        </header>
        <Tabs
          value={shownTab}
          onChange={setTab}
          tabs={[
            { value: 'users' as const, label: 'Users', count: list.data ? users.length : null },
            { value: 'roles' as const, label: 'Roles' },
            ...(limited ? [] : [{ value: 'audit' as const, label: 'Audit log' }]),
          ]}
        />
        {shownTab === 'users' && usersTab()}
        {shownTab === 'roles' && <RolesTab limits={limits} />}
        {shownTab === 'audit' && <AuditLogTab users={users} />}
        {open?.action === 'add' && (
          <AddUserDialog taken={new Set(users.map((u) => u.username.toLowerCase()))} limits={limits} onDone={reload} onClose={close} />
        )}
        {open?.action === 'role' && <ChangeRoleDialog user={open.user} onDone={reload} onClose={close} />}
        {open?.action === 'cameras' && <LimitCamerasDialog user={open.user} onDone={reload} onClose={close} />}
        {open?.action === 'password' && <ResetPasswordDialog user={open.user} onDone={reload} onClose={close} />}
        {open?.action === 'delete' && (
          <ConfirmDialog
            danger
            title="Delete user"
            confirm="Delete user"
            onClose={close}
            onConfirm={async () => {
              await api.deleteUser(open.user.id);
              toast('User deleted');
              reload();
            }}
          >
            {shownName(open.user)} ({open.user.username}) will no longer be able to sign in, and the account is removed. This cannot be undone. To
            block sign-in but keep the account, disable it instead.
          </ConfirmDialog>
        )}
      </div>
    </ScreenFrame>
  );
}
