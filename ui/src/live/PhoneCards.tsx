// The phone layout of the Live screen: every camera as a card, each card's
// picture started only while it is near the visible part of the list.
import { useEffect, useRef, useState } from 'preact/hooks';
import { useConsoleNavigation, useConsoleCameras, type CameraView } from '../core/state';
import { StatusDot, statusText } from '../kit';
import { LiveTile } from '../common/live/LiveTile';

/** Cards this close to the screen start their picture, so it is playing by the time it scrolls in. */
export const NEAR_SCREEN_PX = 120;

function useNearScreen(element: { current: HTMLElement | null }): boolean {
  const [near, setNear] = useState(typeof IntersectionObserver !== 'function');
  useEffect(() => {
    const card = element.current;
    if (!card || typeof IntersectionObserver !== 'function') return;
    const observer = new IntersectionObserver((entries) => setNear(entries.some((e) => e.isIntersecting)), {
      rootMargin: `${NEAR_SCREEN_PX}px 0px`,
    });
    observer.observe(card);
    return () => observer.disconnect();
  }, [element]);
  return near;
}

function PhoneCard({ cam, onOpen }: { cam: CameraView; onOpen: () => void }) {
  const card = useRef<HTMLButtonElement>(null);
  const near = useNearScreen(card);
  return (
    <button ref={card} type="button" class="phone-card" aria-label={`${cam.name}, ${statusText(cam.status)}. Open`} onClick={onOpen}>
      <span class="phone-card-picture">{near && <LiveTile cam={cam} small cover inert />}</span>
      <span class="phone-card-name">
        <StatusDot status={cam.status} />
        {cam.name}
      </span>
    </button>
  );
}

export function PhoneCards() {
  const { cameras } = useConsoleCameras();
  const { setLiveFocus } = useConsoleNavigation();
  return (
    <div class="phone-cards">
      {cameras.map((cam) => (
        <PhoneCard key={cam.id} cam={cam} onOpen={() => setLiveFocus(cam.id)} />
      ))}
    </div>
  );
}
