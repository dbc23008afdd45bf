// The modal dialog and the side panel.
import type { ComponentChildren, TargetedMouseEvent } from 'preact';
import { useId, useRef } from 'preact/hooks';
import { X } from 'lucide-preact';
import { IconButton } from './Button';
import { classes } from './classes';
import { useEscapeKey, useFocusTrap } from './keys';

// Only a press that starts on the scrim closes: a text selection dragged out
// of a field and released over the scrim does not.
function onScrimPress(onClose: () => void) {
  return (event: TargetedMouseEvent<HTMLElement>) => {
    if (event.target === event.currentTarget) onClose();
  };
}

export interface ModalProps {
  title: ComponentChildren;
  description?: ComponentChildren;
  onClose: () => void;
  size?: 'default' | 'wide' | 'extra-wide' | 'full-screen';
  footer?: ComponentChildren;
  /** Makes the body and footer one form; submitting it calls this instead of navigating. */
  onSubmit?: () => void;
  children?: ComponentChildren;
}

export function Modal({ title, description, onClose, size = 'default', footer, onSubmit, children }: ModalProps) {
  const box = useRef<HTMLDivElement>(null);
  const titleId = useId();
  const descriptionId = useId();
  useEscapeKey(onClose);
  useFocusTrap(box);
  const content = (
    <>
      <div class="modal-body">{children}</div>
      {footer && <footer class="modal-foot">{footer}</footer>}
    </>
  );
  return (
    <div class="scrim" onMouseDown={onScrimPress(onClose)}>
      <div
        ref={box}
        class={classes('modal', size !== 'default' && size)}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={description ? descriptionId : undefined}
        tabIndex={-1}
      >
        <header class="modal-head">
          <div class="modal-titles">
            <h1 id={titleId}>{title}</h1>
            {description && <p id={descriptionId}>{description}</p>}
          </div>
          <IconButton icon={X} label="Close" onClick={onClose} />
        </header>
        {onSubmit ? (
          <form
            class="modal-form"
            onSubmit={(event) => {
              event.preventDefault();
              onSubmit();
            }}
          >
            {content}
          </form>
        ) : (
          content
        )}
      </div>
    </div>
  );
}

export interface SidePanelProps {
  title: ComponentChildren;
  onClose: () => void;
  wide?: boolean;
  actions?: ComponentChildren;
  footer?: ComponentChildren;
  children?: ComponentChildren;
  /** Pads the body; off for panels that draw edge to edge. */
  pad?: boolean;
  /** The edge it slides from: the right, or the bottom (the phone layout's sheets). */
  edge?: 'side' | 'bottom';
  /** The close button's name, when it says more than "Close". */
  closeLabel?: string;
}

export function SidePanel({ title, onClose, wide, actions, footer, children, pad = true, edge = 'side', closeLabel = 'Close' }: SidePanelProps) {
  const box = useRef<HTMLDivElement>(null);
  const titleId = useId();
  useEscapeKey(onClose);
  useFocusTrap(box);
  return (
    <div class={classes('scrim', edge)} onMouseDown={onScrimPress(onClose)}>
      <div
        ref={box}
        class={classes('side-panel', wide && 'wide', edge === 'bottom' && 'bottom')}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        tabIndex={-1}
      >
        <header class="side-head">
          <h2 id={titleId} class="side-title">
            {title}
          </h2>
          {actions}
          <IconButton icon={X} label={closeLabel} onClick={onClose} />
        </header>
        <div class={classes('side-body', pad && 'pad')}>{children}</div>
        {footer && <footer class="side-foot">{footer}</footer>}
      </div>
    </div>
  );
}
