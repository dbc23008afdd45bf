// The users tab's table: one row per user with its actions menu.
import { MoreHorizontal } from 'lucide-preact';
import type { RecorderUser } from '../core/api';
import { Badge, dateTimeLabel, DropdownMenu, IconButton, Spinner, usePhoneLayout, type MenuItem } from '../kit';
import { camerasText, initials, isAdministratorRole, isLimited, lastSignIn, roleInfo, shownName } from './rules';

export type UserAction = 'role' | 'cameras' | 'password' | 'toggle' | 'delete';

export interface UsersTableProps {
  users: RecorderUser[];
  me: string;
  cameraIds: string[];
  limits: boolean;
  /** The user whose enable or disable is under way. */
  toggling: string | null;
  onAction: (user: RecorderUser, action: UserAction) => void;
}

function actions(user: RecorderUser, own: boolean, limits: boolean, act: (a: UserAction) => void): MenuItem[] {
  const items: MenuItem[] = [{ label: 'Change role', disabled: own, onSelect: () => act('role') }];
  if (limits) items.push({ label: 'Limit cameras', disabled: own || isAdministratorRole(user.role), onSelect: () => act('cameras') });
  items.push(
    { label: 'Reset password', onSelect: () => act('password') },
    { label: user.is_active ? 'Disable' : 'Enable', disabled: own, onSelect: () => act('toggle') },
    { label: 'Delete', divider: true, danger: !own, disabled: own, onSelect: () => act('delete') },
  );
  return items;
}

function RoleBadge({ role }: { role: string }) {
  return <Badge tone={isAdministratorRole(role) ? 'info' : 'neutral'}>{roleInfo(role)?.label ?? role}</Badge>;
}

export function UsersTable({ users, me, cameraIds, limits, toggling, onAction }: UsersTableProps) {
  const phone = usePhoneLayout();
  return (
    <div class="table-scroll">
      <table class="table users-table">
        <thead>
          <tr>
            <th>User</th>
            <th>Role</th>
            {!phone && limits && <th>Cameras</th>}
            {!phone && <th>Status</th>}
            {!phone && <th>Last sign-in</th>}
            <th>
              <span class="sr-only">Actions</span>
            </th>
          </tr>
        </thead>
        <tbody>
          {users.map((user) => {
            const name = shownName(user);
            const own = user.username === me;
            const cameras = camerasText(user, cameraIds);
            const when = lastSignIn(user);
            return (
              <tr key={user.id} class={user.is_active ? undefined : 'dimmed'} data-user={user.username}>
                <td>
                  <span class="users-person">
                    <span class="avatar" aria-hidden="true">
                      {initials(name)}
                    </span>
                    <span>
                      <span class="users-name">{name}</span>
                      {name !== user.username && <span class="users-login">{user.username}</span>}
                      {own && <Badge>You</Badge>}
                    </span>
                  </span>
                </td>
                <td>
                  <RoleBadge role={user.role} />
                  {phone && limits && isLimited(user) && <div class="users-login">{cameras}</div>}
                </td>
                {!phone && limits && (
                  <td>{isLimited(user) ? <Badge tone={cameras === 'No cameras' ? 'warn' : 'neutral'}>{cameras}</Badge> : cameras}</td>
                )}
                {!phone && (
                  <td>
                    {user.is_active ? 'Active' : 'Disabled'} {user.must_change_password && <Badge tone="warn">Must change password</Badge>}
                  </td>
                )}
                {!phone && <td>{when ? dateTimeLabel(user.last_login_at) : 'Never'}</td>}
                <td class="row-menu">
                  {toggling === user.id ? (
                    <Spinner />
                  ) : (
                    <DropdownMenu
                      header={own ? 'Your account' : undefined}
                      items={actions(user, own, limits, (a) => onAction(user, a))}
                      trigger={(props) => <IconButton icon={MoreHorizontal} label={`Actions for ${name}`} {...props} />}
                    />
                  )}
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
