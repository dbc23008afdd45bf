// The bottom sheet of the phone layout.
import type { ComponentChildren } from 'preact';
import { useId, useRef } from 'preact/hooks';
import { X } from 'lucide-preact';
import { IconButton, useEscapeKey, useFocusTrap } from '../kit';
import { classes } from '../kit/classes';
import './common.css';

export interface SheetProps {
  title: ComponentChildren;
  onClose: () => void;
  full?: boolean;
  actions?: ComponentChildren;
  children?: ComponentChildren;
}

// An aside is announced as a dialog here: it is one, modal, over the page.
const DIALOG_ROLE: Record<string, string> = { role: 'dialog' };

export function Sheet({ title, onClose, full, actions, children }: SheetProps) {
  const box = useRef<HTMLElement>(null);
  const titleId = useId();
  useEscapeKey(onClose);
  useFocusTrap(box);
  return (
    <>
      <div class="sheet-scrim" onMouseDown={onClose} />
      <aside ref={box} class={classes('sheet', full && 'full')} {...DIALOG_ROLE} aria-modal="true" aria-labelledby={titleId} tabIndex={-1}>
        <header class="sheet-head">
          <h2 id={titleId} class="sheet-title">
            {title}
          </h2>
          {actions}
          <IconButton icon={X} label="Close" onClick={onClose} />
        </header>
        <div class="sheet-body">{children}</div>
      </aside>
    </>
  );
}
