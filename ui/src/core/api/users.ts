// The recorder's users and the signed-in user.
import { answer, flag, id, list, nullable, oneOf, record, str, text } from './decode';
import { p, type Body, type Requests } from './request';

export interface RecorderUser {
  id: string;
  username: string;
  display_name?: string;
  role: string;
  is_active: boolean;
  must_change_password: boolean;
  last_login_at?: string | null;
  /** Absent on recorders without camera limits. */
  camera_scope?: 'all' | 'listed';
  camera_ids?: string[];
}

/** Who is signed in and what they may do. */
export interface Me {
  user?: RecorderUser;
  permissions?: string[];
}

const userFields = {
  id,
  username: str,
  display_name: text,
  role: str,
  is_active: flag,
  must_change_password: flag,
  last_login_at: nullable(text),
  camera_scope: oneOf('all', 'listed'),
  camera_ids: list(text),
};
export const recorderUser = record<RecorderUser>(userFields);

// The console reads the signed-in user's scope and permissions; an answer without the user's id still says those.
const meRecord = record<Me>({ user: record<RecorderUser>({ ...userFields, id: str }), permissions: list(text) });
/** Who is signed in; a recorder that answers nothing says nothing of them. */
export const me = answer((a): Me | undefined => (a === null ? {} : meRecord(a)), 'who is signed in');

const oneUser = answer(recorderUser, 'a user');

export function usersApi({ get, post, patch, del, list }: Requests) {
  return {
    me: () => get('/v1/auth/me', me),
    users: () => list('/v1/users', recorderUser, 'users'),
    createUser: (body: Body) => post('/v1/users', body, oneUser),
    patchUser: (userId: string, body: Body) => patch(p`/v1/users/${userId}`, body),
    setUserRole: (userId: string, role: string) => patch(p`/v1/users/${userId}`, { role }),
    resetUserPassword: (userId: string, password: string) => post(p`/v1/users/${userId}/password`, { new_password: password }),
    setUserCameras: (userId: string, cameraIds?: string[] | null) =>
      patch(p`/v1/users/${userId}`, cameraIds ? { camera_scope: 'listed', camera_ids: cameraIds } : { camera_scope: 'all' }),
    deleteUser: (id: string) => del(p`/v1/users/${id}`),
  };
}
