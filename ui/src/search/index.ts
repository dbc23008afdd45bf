// The search section as the shell's table knows it: its screen, loaded only
// when first shown, what it reads from the rest of its address, and the
// feed's first page, asked as soon as the section is chosen.
import { subRoute } from '../core/routes';
import type { LazyScreen } from '../shell/sections';
import { askOpeningPage } from './firstPage';

export const loadScreen: LazyScreen = () => import('./Screen').then((m) => m.SearchScreen);
export const prepare = askOpeningPage;
export const parseRoute = (hash?: string) => subRoute('search', hash);
