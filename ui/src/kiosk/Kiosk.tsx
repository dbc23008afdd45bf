// The wall-screen application, loaded only for the #/kiosk address: the
// full-screen stage its pairing and wall are drawn on.
import './Kiosk.css';

export function Kiosk() {
  return <main class="kiosk" aria-label="Wall screen" />;
}
