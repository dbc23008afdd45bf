// A menu anchored to a trigger the caller draws.
import { Fragment, type ComponentChildren } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { classes } from './classes';
import { useEscapeKey } from './keys';
import type { Icon } from './icon';

export interface MenuItem {
  label: ComponentChildren;
  icon?: Icon;
  onSelect: () => void;
  danger?: boolean;
  disabled?: boolean;
  /** A rule above this item. */
  divider?: boolean;
}

export interface MenuTriggerProps {
  onClick: () => void;
  'aria-expanded': boolean;
  'aria-haspopup': 'menu';
}

export interface DropdownMenuProps {
  trigger: (props: MenuTriggerProps) => ComponentChildren;
  items: MenuItem[];
  header?: ComponentChildren;
}

// Below this much room under the anchor a menu may open upward instead.
const MIN_ROOM_BELOW = 220;
const GAP = 4;

type Place = { right: number; top?: number; bottom?: number };

function placeBy(anchor: DOMRect): Place {
  const right = window.innerWidth - anchor.right;
  const below = window.innerHeight - anchor.bottom;
  if (below < MIN_ROOM_BELOW && anchor.top > below) {
    return { right, bottom: window.innerHeight - anchor.top + GAP };
  }
  return { right, top: anchor.bottom + GAP };
}

export function DropdownMenu({ trigger, items, header }: DropdownMenuProps) {
  const anchor = useRef<HTMLSpanElement>(null);
  const [place, setPlace] = useState<Place | null>(null);
  const open = place !== null;
  const close = () => setPlace(null);

  useEscapeKey(close, open);
  useEffect(() => {
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      if (!anchor.current?.contains(event.target as Node)) close();
    };
    document.addEventListener('mousedown', onPress);
    // Capture: a scroll inside any element moves the anchor too.
    window.addEventListener('scroll', close, true);
    window.addEventListener('resize', close);
    return () => {
      document.removeEventListener('mousedown', onPress);
      window.removeEventListener('scroll', close, true);
      window.removeEventListener('resize', close);
    };
  }, [open]);

  const toggle = () => {
    if (open || !anchor.current) close();
    else setPlace(placeBy(anchor.current.getBoundingClientRect()));
  };

  return (
    <span class="menu-anchor" ref={anchor}>
      {trigger({ onClick: toggle, 'aria-expanded': open, 'aria-haspopup': 'menu' })}
      {place && (
        <div class="menu" role="menu" style={{ position: 'fixed', ...px(place) }}>
          {header && <div class="menu-header">{header}</div>}
          {items.map((item, i) => (
            <Fragment key={i}>
              {item.divider && <div class="menu-rule" role="separator" />}
              <button
                type="button"
                role="menuitem"
                class={classes('menu-item', item.danger && 'danger')}
                disabled={item.disabled}
                onClick={() => {
                  close();
                  item.onSelect();
                }}
              >
                {item.icon && <item.icon size={14} aria-hidden="true" />}
                {item.label}
              </button>
            </Fragment>
          ))}
        </div>
      )}
    </span>
  );
}

function px(place: Place): Record<string, string> {
  const style: Record<string, string> = { right: `${place.right}px` };
  if (place.top !== undefined) style.top = `${place.top}px`;
  if (place.bottom !== undefined) style.bottom = `${place.bottom}px`;
  return style;
}
