// The signed-in console's frame.
export { ConsoleRoot } from './ConsoleRoot';
export type { ConsoleRootProps } from './ConsoleRoot';
export { ConsoleShell, SECTION_SCREENS } from './ConsoleShell';
export type { ConsoleShellProps, ChangePasswordDialog, SectionScreenProps } from './ConsoleShell';
export { ScreenErrorBoundary } from './ScreenErrorBoundary';
export { BrandMark } from '../kit/BrandMark';
export { SECTION_LABELS, NAV_ITEMS, SHORTCUTS } from './sections';
