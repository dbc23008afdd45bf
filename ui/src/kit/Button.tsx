// Buttons: the square icon button and the labelled button.
import type { ButtonHTMLAttributes, ComponentChildren } from 'preact';
import { LoaderCircle } from 'lucide-preact';
import { classes } from './classes';
import type { Icon } from './icon';

type NativeButton = Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'icon' | 'size' | 'class' | 'type' | 'label'>;

export interface IconButtonProps extends NativeButton {
  icon: Icon;
  /** Accessible name and tooltip text. */
  label: string;
  tipSide?: 'top' | 'bottom' | 'left' | 'right';
  /** Pressed state, for toggles; leave out for plain actions. */
  on?: boolean;
  small?: boolean;
  bordered?: boolean;
  size?: number;
  class?: string;
}

export function IconButton({ icon: Glyph, label, tipSide, on, small, bordered, size, class: extra, ...rest }: IconButtonProps) {
  return (
    <button
      {...rest}
      type="button"
      class={classes('icon-btn', small && 'small', bordered && 'bordered', on && 'on', extra)}
      aria-label={label}
      aria-pressed={on === undefined ? undefined : on}
      data-tip={label}
      data-tip-side={tipSide}
    >
      <Glyph size={size ?? (small ? 14 : 16)} aria-hidden="true" />
    </button>
  );
}

export type ButtonVariant = 'default' | 'primary' | 'ghost' | 'danger' | 'danger-solid';

export interface ButtonProps extends NativeButton {
  variant?: ButtonVariant;
  small?: boolean;
  /** Full width. */
  block?: boolean;
  icon?: Icon;
  /** Disabled, with a spinning indicator in place of the icon. */
  busy?: boolean;
  class?: string;
  type?: 'button' | 'submit' | 'reset';
  children?: ComponentChildren;
}

export function Button({
  variant = 'default',
  small,
  block,
  icon: Glyph,
  busy,
  class: extra,
  disabled,
  type = 'button',
  children,
  ...rest
}: ButtonProps) {
  const size = small ? 13 : 14;
  return (
    <button
      {...rest}
      type={type}
      class={classes('btn', `btn-${variant}`, small && 'small', block && 'block', extra)}
      disabled={disabled || busy}
      aria-busy={busy || undefined}
    >
      {busy ? <LoaderCircle size={size} class="spin" aria-hidden="true" /> : Glyph && <Glyph size={size} aria-hidden="true" />}
      {children}
    </button>
  );
}
