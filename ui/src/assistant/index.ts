// The assistant section as the shell's table knows it: its screen, loaded
// only when first shown, and its address (chat, Memory or settings).
import type { LazyScreen } from '../shell/sections';

export const loadScreen: LazyScreen = () => import('./Screen').then((m) => m.AssistantScreen);
export { parseAssistantRoute as parseRoute } from './routes';
