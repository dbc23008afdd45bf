// Where the console is: the section, the assistant's sub-route, the camera to
// play or to show alone, and the alerts drawer. The address's hash is the
// truth, so a reload keeps the section.
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { assistantHash, parseAssistantRoute, type AssistantAt, type AssistantSection } from '../../assistant/routes';
import { currentSection, redirectMemoryRoute, type Section } from '../routes';

export interface PlayTarget {
  cameraId: string;
  /** Null: no time asked for; playback chooses where to start. */
  atMs: number | null;
  seq: number;
}

export interface Navigation {
  route: Section;
  go: (section: Section) => void;
  assistantAt: AssistantAt;
  goAssistant: (section: AssistantSection, id?: string | null, replace?: boolean) => void;
  playTarget: PlayTarget | null;
  openPlayback: (cameraId: string, atMs?: number | null) => void;
  liveFocus: string | null;
  setLiveFocus: (cameraId: string | null) => void;
  openLive: (cameraId: string) => void;
  alertsOpen: boolean;
  setAlertsOpen: (open: boolean) => void;
}

/** The same place keeps the same object, so screens that watch it don't start over. */
const samePlace = (next: AssistantAt) => (now: AssistantAt) =>
  now.section === next.section && now.id === next.id ? now : next;

export function useNavigation(): Navigation {
  const [route, setRoute] = useState<Section>(() => {
    redirectMemoryRoute();
    return currentSection();
  });
  const [assistantAt, setAssistantAt] = useState<AssistantAt>(() => parseAssistantRoute());
  const [alertsOpen, setAlertsOpen] = useState(false);
  const [playTarget, setPlayTarget] = useState<PlayTarget | null>(null);
  const [liveFocus, setLiveFocus] = useState<string | null>(null);
  const playSeq = useRef(0);

  useEffect(() => {
    const onHash = () => {
      redirectMemoryRoute();
      setRoute(currentSection());
      setAssistantAt(samePlace(parseAssistantRoute()));
    };
    window.addEventListener('hashchange', onHash);
    return () => window.removeEventListener('hashchange', onHash);
  }, []);

  const go = useCallback((section: Section) => {
    if (currentSection() !== section) location.hash = `#/${section}`;
    setRoute(section);
    setAlertsOpen(false);
  }, []);

  const goAssistant = useCallback((section: AssistantSection, id: string | null = null, replace = false) => {
    const target: AssistantAt = { section, id: section === 'chat' ? id : null };
    const hash = assistantHash(target);
    if (location.hash !== hash) {
      if (replace) history.replaceState(history.state, '', hash);
      else location.hash = hash;
    }
    setAssistantAt(samePlace(target));
    setRoute('assistant');
    setAlertsOpen(false);
  }, []);

  const openPlayback = useCallback(
    (cameraId: string, atMs?: number | null) => {
      setPlayTarget({ cameraId, atMs: atMs ?? null, seq: ++playSeq.current });
      go('playback');
    },
    [go],
  );

  const openLive = useCallback(
    (cameraId: string) => {
      setLiveFocus(cameraId);
      go('live');
    },
    [go],
  );

  return useMemo(
    () => ({ route, go, assistantAt, goAssistant, playTarget, openPlayback, liveFocus, setLiveFocus, openLive, alertsOpen, setAlertsOpen }),
    [route, go, assistantAt, goAssistant, playTarget, openPlayback, liveFocus, openLive, alertsOpen],
  );
}
