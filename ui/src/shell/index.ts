// The signed-in console's frame.
export { ConsoleShell } from './ConsoleShell';
export type { ConsoleShellProps, ChangePasswordDialog } from './ConsoleShell';
export { ScreenErrorBoundary } from './ScreenErrorBoundary';
export { SECTIONS, sectionEntry, SHORTCUTS } from './sections';
export type { SectionEntry, SectionScreenProps, LazyScreen } from './sections';
