// The signed-in console's shared state and its routes.
export { ConsoleProvider, useConsole, useOptionalConsole } from './ConsoleProvider';
export type { ConsoleContextValue, ConsoleProviderProps } from './ConsoleProvider';
export type { PlayTarget } from './navigation';
export { buildCameraView, sortCameras } from './cameraView';
export type { CameraView } from './cameraView';
export { consoleSections, currentSection, redirectMemoryRoute, parseAssistantRoute, assistantHash, isSection } from './routes';
export type { Section, AssistantAt, AssistantSection } from './routes';
export { useHealthBackend, healthLoad, NO_RECORDER } from './healthBackend';
