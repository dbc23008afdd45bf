// The wall's menu, opened by a held press: layout, page time, full screen,
// leaving the kiosk and unpairing. A TV remote has only arrows, OK and Back,
// so the arrows walk the buttons and Back steps out.
import { useEffect, useRef, useState } from 'preact/hooks';
import { Button, Modal } from '../kit';
import type { CameraTour, SavedView } from '../common/live/views/model';
import { isBackKey } from './useLongPress';
import { CYCLES, cycleText, type KioskSettings } from './wallPlan';

const FIXED_LAYOUTS: [string, string][] = [
  ['auto', 'All cameras'],
  ['grid2', '2 × 2'],
  ['grid3', '3 × 3'],
  ['grid4', '4 × 4'],
  ['single', 'One at a time'],
];

const IDLE_CLOSE_MS = 60_000;
const ARROWS: Record<string, 1 | -1> = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 };
const isPressKey = (key: string) => key === 'Enter' || key === ' ';

export interface KioskMenuProps {
  settings: KioskSettings;
  /** The layout shown, marked as chosen. */
  layout: string;
  views: SavedView[];
  tours: CameraTour[];
  pageCount: number;
  /** The running tour's seconds a step, or null. */
  tourDwellS: number | null;
  fullScreen: boolean;
  onSettings: (settings: KioskSettings) => void;
  onFullScreen: (on: boolean) => void;
  onUnpair: () => void;
  onClose: () => void;
}

/** The next enabled button of the dialog after the focused one, wrapping; the first when none has focus. */
export function moveFocus(dialog: HTMLElement, step: 1 | -1): void {
  const buttons = Array.from(dialog.querySelectorAll<HTMLButtonElement>('button:not([disabled])'));
  if (!buttons.length) return;
  const at = buttons.indexOf(document.activeElement as HTMLButtonElement);
  const next = at < 0 ? 0 : (at + step + buttons.length) % buttons.length;
  buttons[next].focus();
}

/**
 * The menu's keys, on the window before anything else: arrows move the
 * focus, a back key steps out, repeats are dropped (a held OK must not press
 * button after button), and the release of the key that opened the menu
 * presses nothing.
 */
function useMenuKeys(box: { current: HTMLElement | null }, onBack: () => void, onActivity: () => void): void {
  const latest = useRef({ onBack, onActivity });
  latest.current = { onBack, onActivity };
  useEffect(() => {
    const downHere = new Set<string>();
    // A press outside the dialog closes it, so any press still open counts as one in it.
    const pointerDown = () => latest.current.onActivity();
    const keyDown = (event: KeyboardEvent) => {
      latest.current.onActivity();
      if (event.repeat) {
        event.preventDefault();
        event.stopImmediatePropagation();
        return;
      }
      downHere.add(event.key);
      const dialog = box.current?.closest<HTMLElement>('[role=dialog]');
      const step = ARROWS[event.key];
      if (step && dialog) {
        event.preventDefault();
        moveFocus(dialog, step);
      } else if (isBackKey(event.key) && event.key !== 'Escape') {
        // Escape is the dialog's own; the remotes' back keys do the same.
        event.preventDefault();
        latest.current.onBack();
      }
    };
    const keyUp = (event: KeyboardEvent) => {
      if (isPressKey(event.key) && !downHere.has(event.key)) {
        event.preventDefault();
        event.stopImmediatePropagation();
      }
      downHere.delete(event.key);
    };
    window.addEventListener('pointerdown', pointerDown, true);
    window.addEventListener('keydown', keyDown, true);
    window.addEventListener('keyup', keyUp, true);
    return () => {
      window.removeEventListener('pointerdown', pointerDown, true);
      window.removeEventListener('keydown', keyDown, true);
      window.removeEventListener('keyup', keyUp, true);
    };
  }, [box]);
}

export function KioskMenu(props: KioskMenuProps) {
  const { settings, layout, views, tours, pageCount, tourDwellS, fullScreen, onSettings, onFullScreen, onUnpair, onClose } = props;
  const [asking, setAsking] = useState(false);
  const [unpairing, setUnpairing] = useState(false);
  const [touched, setTouched] = useState(0);
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const timer = setTimeout(onClose, IDLE_CLOSE_MS);
    return () => clearTimeout(timer);
  }, [touched]);
  useMenuKeys(
    box,
    () => (asking ? setAsking(false) : onClose()),
    () => setTouched((n) => n + 1),
  );
  useEffect(() => {
    const dialog = box.current?.closest<HTMLElement>('[role=dialog]');
    if (!dialog) return;
    const chosen = asking ? null : dialog.querySelector<HTMLButtonElement>('[data-layout][aria-pressed=true]');
    if (chosen) chosen.focus();
    else moveFocus(dialog, 1);
  }, [asking]);

  if (asking)
    return (
      <Modal
        title="Unpair this screen?"
        onClose={() => setAsking(false)}
        footer={
          <>
            <Button onClick={() => setAsking(false)}>Cancel</Button>
            <Button
              variant="danger-solid"
              disabled={unpairing}
              onClick={() => {
                setUnpairing(true);
                onUnpair();
              }}
            >
              Unpair
            </Button>
          </>
        }
      >
        <p ref={box}>It forgets its key and shows a new code. Remove it in Settings, Screens on the recorder too.</p>
      </Modal>
    );

  const layouts: [string, string][] = [
    ...FIXED_LAYOUTS,
    ...views.map((v): [string, string] => [`view:${v.id}`, v.name]),
    ...tours.map((t): [string, string] => [`tour:${t.id}`, `${t.name} (tour)`]),
  ];
  const line =
    tourDwellS !== null
      ? `This tour sets its own time: ${cycleText(tourDwellS)} a step.`
      : pageCount > 1
        ? `${pageCount} pages of cameras take turns.`
        : 'Every camera fits on one page, so nothing turns.';
  return (
    <Modal title="Screen menu" onClose={onClose}>
      <div ref={box} class="kiosk-menu">
        <h2>Screen</h2>
        <div role="group" aria-label="Layout" class="kiosk-choices">
          {layouts.map(([value, label]) => (
            <Button
              key={value}
              data-layout={value}
              variant={value === layout ? 'primary' : 'default'}
              aria-pressed={value === layout}
              onClick={() => onSettings({ ...settings, layout: value })}
            >
              {label}
            </Button>
          ))}
        </div>
        <div role="group" aria-label="Next page every" class="kiosk-choices">
          {CYCLES.map((s) => (
            <Button key={s} variant={s === settings.cycleS ? 'primary' : 'default'} aria-pressed={s === settings.cycleS} onClick={() => onSettings({ ...settings, cycleS: s })}>
              {cycleText(s)}
            </Button>
          ))}
        </div>
        <p>{line}</p>
        <div class="kiosk-choices">
          <Button onClick={() => onFullScreen(!fullScreen)}>{fullScreen ? 'Leave full screen' : 'Full screen'}</Button>
          <Button onClick={() => (location.hash = '#/')}>Exit kiosk</Button>
          <Button variant="danger" onClick={() => setAsking(true)}>
            Unpair
          </Button>
          <Button variant="primary" onClick={onClose}>
            Done
          </Button>
        </div>
      </div>
    </Modal>
  );
}
