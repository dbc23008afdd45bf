// The wall's menu, opened by a held press: layout, page time, full screen,
// leaving the kiosk and unpairing.
import { useEffect, useState } from 'preact/hooks';
import { Button, Modal } from '../kit';
import { CYCLES, cycleText, type KioskSettings } from './wallPlan';

const LAYOUTS: [string, string][] = [
  ['auto', 'All cameras'],
  ['grid2', '2 × 2'],
  ['grid3', '3 × 3'],
  ['grid4', '4 × 4'],
  ['single', 'One at a time'],
];

const IDLE_CLOSE_MS = 60_000;

export interface KioskMenuProps {
  settings: KioskSettings;
  pageCount: number;
  fullScreen: boolean;
  onSettings: (settings: KioskSettings) => void;
  onFullScreen: (on: boolean) => void;
  onUnpair: () => void;
  onClose: () => void;
}

export function KioskMenu({ settings, pageCount, fullScreen, onSettings, onFullScreen, onUnpair, onClose }: KioskMenuProps) {
  const [asking, setAsking] = useState(false);
  const [unpairing, setUnpairing] = useState(false);
  const [touched, setTouched] = useState(0);
  useEffect(() => {
    const timer = setTimeout(onClose, IDLE_CLOSE_MS);
    return () => clearTimeout(timer);
  }, [touched]);
  const poke = () => setTouched((n) => n + 1);
  const layout = LAYOUTS.some(([value]) => value === settings.layout) ? settings.layout : 'auto';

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
        <p>It forgets its key and shows a new code. Remove it in Settings, Screens on the recorder too.</p>
      </Modal>
    );

  return (
    <Modal title="Screen menu" onClose={onClose}>
      <div class="kiosk-menu" onPointerDown={poke} onKeyDown={poke}>
        <h2>Screen</h2>
        <div role="radiogroup" aria-label="Layout" class="kiosk-choices">
          {LAYOUTS.map(([value, label]) => (
            <Button key={value} variant={value === layout ? 'primary' : 'default'} aria-pressed={value === layout} onClick={() => onSettings({ ...settings, layout: value })}>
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
        <p>{pageCount > 1 ? `${pageCount} pages of cameras take turns.` : 'Every camera fits on one page, so nothing turns.'}</p>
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
