// The signed-in console's shared state and its routes.
export {
  ConsoleProvider,
  useConsole,
  useOptionalConsole,
  useConsoleAccess,
  useConsoleCameras,
  useConsoleEvents,
  useConsoleAccount,
  useConsoleNavigation,
} from './ConsoleProvider';
export type { ConsoleContextValue, ConsoleProviderProps, ConsoleAccess, ConsoleCameras, ConsoleAccount } from './ConsoleProvider';
export type { PlayTarget, Navigation } from './navigation';
export { PREFS_NOT_READ, PREFS_RETRY_MS } from './prefs';
export type { Preferences, PrefsStatus } from './prefs';
export type { EventLists } from './eventLists';
export type { CameraList } from './cameras';
export { buildCameraView, sortCameras } from './cameraView';
export type { CameraView } from './cameraView';
export { consoleSections, currentSection, redirectMemoryRoute, isSection } from '../routes';
export type { Section } from '../routes';
export type { AssistantAt, AssistantSection } from '../../assistant/routes';
export { useHealthBackend, healthLoad, NO_RECORDER } from './healthBackend';
