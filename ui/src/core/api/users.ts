// The recorder's users and the signed-in user.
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

export function usersApi({ get, post, patch, del, list }: Requests) {
  return {
    me: () => get<Me | null>('/v1/auth/me'),
    users: () => list<RecorderUser>('/v1/users'),
    createUser: (body: Body) => post<RecorderUser>('/v1/users', body),
    patchUser: (id: string, body: Body) => patch<RecorderUser>(p`/v1/users/${id}`, body),
    setUserRole: (id: string, role: string) => patch<RecorderUser>(p`/v1/users/${id}`, { role }),
    resetUserPassword: (id: string, password: string) => post<RecorderUser>(p`/v1/users/${id}/password`, { new_password: password }),
    setUserCameras: (id: string, cameraIds?: string[] | null) =>
      patch<RecorderUser>(p`/v1/users/${id}`, cameraIds ? { camera_scope: 'listed', camera_ids: cameraIds } : { camera_scope: 'all' }),
    deleteUser: (id: string) => del(p`/v1/users/${id}`),
  };
}
