// The console's UI kit: every screen is built from these pieces. Its style
// sheet comes with the page (the entry script loads it), not with this list.

export { IconButton, Button } from './Button';
export type { ButtonVariant } from './Button';
export { Field, Switch, Segmented, Tabs } from './Field';
export { LimitedText } from './LimitedText';
export type { LimitedTextProps } from './LimitedText';
export { countText, cutText, keepTyped, roomLeft } from './textLimit';
export type { LengthUnit, TextLimit } from './textLimit';
export { statusText, StatusDot, StatusBadge, Badge, Spinner, Meter, Sparkline } from './Status';
export type { Tone, MeterTone } from './Status';
export { Notice, ErrorNotice, EmptyState } from './Notice';
export { Card, KeyValueList } from './Card';
export { FailureBoundary, PartBoundary, RetryLink, failureText } from './PartBoundary';
export type { KeyValueRow } from './Card';
export { Modal, SidePanel } from './Modal';
export { ConfirmDialog } from './ConfirmDialog';
export { DropdownMenu } from './DropdownMenu';
export type { MenuItem } from './DropdownMenu';
export { useEscapeKey, useFocusTrap, isTypingTarget, isPhoneLayout, usePhoneLayout, useMediaQuery, PHONE_LAYOUT_QUERY } from './keys';
export { useBottomOnResize } from './scroll';
export { ToastProvider, useToast, useErrorToast } from './Toasts';
export type { Toast, ToastKind, ToastAction } from './Toasts';
export { readTheme, applyTheme, useTheme, THEME_KEY } from './theme';
export type { Theme } from './theme';
export { timeLabel, shortTime, dayLabel, whenLabel, agoLabel, dateTimeLabel } from '../core/time';
export type { Icon } from './icon';
