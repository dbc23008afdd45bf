// The users section as the shell's table knows it: its screen, loaded only
// when first shown, and what it reads from the rest of its address.
import { subRoute } from '../core/routes';
import type { LazyScreen } from '../shell/sections';

export const loadScreen: LazyScreen = () => import('./Screen').then((m) => m.UsersScreen);
export const parseRoute = (hash?: string) => subRoute('users', hash);
