// Notices and the empty state.
import type { ComponentChildren } from 'preact';
import { Info } from 'lucide-preact';
import { errorMessage } from '../core/errors';
import type { Icon } from './icon';
import type { Tone } from './Status';
import { classes } from './classes';
import { RetryLink } from './PartBoundary';

export interface NoticeProps {
  tone?: Tone;
  icon?: Icon;
  children?: ComponentChildren;
}

export function Notice({ tone = 'info', icon: Glyph = Info, children }: NoticeProps) {
  return (
    <div class={`notice ${tone}`} role={tone === 'danger' ? 'alert' : 'status'}>
      <Glyph size={15} class="notice-icon" aria-hidden="true" />
      <div class="notice-body">{children}</div>
    </div>
  );
}

export interface ErrorNoticeProps {
  error: unknown;
  onRetry?: () => void;
}

export function ErrorNotice({ error, onRetry }: ErrorNoticeProps) {
  return (
    <Notice tone="danger">
      {errorMessage(error)}
      {onRetry && (
        <>
          {' '}
          <RetryLink onRetry={onRetry} />
        </>
      )}
    </Notice>
  );
}

export interface EmptyStateProps {
  icon?: Icon;
  title: ComponentChildren;
  children?: ComponentChildren;
  action?: ComponentChildren;
  compact?: boolean;
}

export function EmptyState({ icon: Glyph, title, children, action, compact }: EmptyStateProps) {
  return (
    <div class={classes('empty', compact && 'compact')}>
      {Glyph && <Glyph size={22} class="empty-icon" aria-hidden="true" />}
      <strong class="empty-title">{title}</strong>
      {children && <div class="empty-text">{children}</div>}
      {action && <div class="empty-action">{action}</div>}
    </div>
  );
}
