// Where the alerts drawer shows while it is open; its code comes the first time.
import { loadDrawer } from '../alerts/drawer';
import { useLazy } from '../kit/lazy';

export function AlertsDrawerSlot() {
  const { value: Drawer } = useLazy(loadDrawer);
  return Drawer ? <Drawer /> : null;
}
