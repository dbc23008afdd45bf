// The camera list as the screens use it. Each refresh reads the list and
// shows it at once; every camera's health is then asked in parallel and
// merged in as each answer arrives, so one slow camera never holds the list
// back. Capabilities (or, for unattended screens, the stream choice) are
// asked once per camera for the page's life.
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { CameraCapabilities, CameraHealth, CameraRecord, ConsoleApi, RecordingPolicy } from '../api';
import { errorStatus } from '../errors';
import { useLoader } from '../loaders';
import { isHiddenCamera } from '../wasm';
import { buildCameraView, sortCameras, type CameraView } from './cameraView';

/** Cameras come and go, and their health changes: the list is read this often. */
export const CAMERAS_MS = 10_000;

/** A refusal of anything but "not found": the camera is asked again at the next refresh. */
const askAgain = (error: unknown) => errorStatus(error) !== 404;

export interface CameraList {
  cameras: CameraView[];
  camerasLoaded: boolean;
  /** The last failed read of the list, or null; the last known list stays. */
  camerasError: unknown;
  camera: (id: string | null | undefined) => CameraView | undefined;
  /** Reads the list again (and the facts of `ids` afresh); settles once the new list is in, or the read failed. */
  refreshCameras: (ids?: string[]) => Promise<void>;
}

/** What the camera list knows besides the list: answers by camera id. */
interface CameraFacts {
  health: Map<string, CameraHealth>;
  caps: Map<string, CameraCapabilities | null>;
  sub: Map<string, boolean>;
}

const noFacts = (): CameraFacts => ({ health: new Map(), caps: new Map(), sub: new Map() });

export function useCameraList(api: ConsoleApi, screen: boolean, policies: RecordingPolicy[]): CameraList {
  const asked = useRef(new Set<string>());
  const [facts, setFacts] = useState<CameraFacts>(noFacts);
  // Answers about cameras of an earlier API (another sign-in) or an unmounted list are dropped.
  const alive = useRef({});
  useEffect(() => {
    const token = {};
    alive.current = token;
    return () => {
      alive.current = {};
    };
  }, [api, screen]);

  const loadCameras = async (): Promise<CameraRecord[]> => {
    const token = alive.current;
    const current = () => alive.current === token;
    const list = (await api.cameras()).filter((c) => !isHiddenCamera(c.name ?? ''));
    if (!current()) return list;
    const fresh = list.filter((c) => !asked.current.has(c.id));
    for (const c of fresh) asked.current.add(c.id);
    for (const c of fresh) {
      const probe = async () => {
        try {
          if (screen) {
            const streams = await api.cameraStreams(c.id);
            const available = (streams?.streams ?? []).filter((s) => s?.available === true);
            const sub = !!streams?.low_stream_token || available.length > 1;
            if (current()) setFacts((f) => ({ ...f, sub: new Map(f.sub).set(c.id, sub) }));
          } else {
            const caps = await api.cameraCapabilities(c.id);
            if (current()) setFacts((f) => ({ ...f, caps: new Map(f.caps).set(c.id, caps) }));
          }
        } catch (error) {
          if (askAgain(error)) asked.current.delete(c.id);
          // Unknown counts as no low-resolution stream, so no small picture waits for the next refresh.
          if (current())
            setFacts((f) => (screen ? { ...f, sub: new Map(f.sub).set(c.id, false) } : { ...f, caps: new Map(f.caps).set(c.id, null) }));
        }
      };
      void probe();
    }
    if (!screen) void readHealth(list, current);
    return list;
  };

  // Each answer is merged as it arrives; once all have, the map holds exactly this refresh's answers.
  const readHealth = async (list: CameraRecord[], current: () => boolean) => {
    const answers = new Map<string, CameraHealth>();
    await Promise.all(
      list.map(async (c) => {
        try {
          const health = await api.cameraHealth(c.id);
          answers.set(c.id, health);
          if (current()) setFacts((f) => ({ ...f, health: new Map(f.health).set(c.id, health) }));
        } catch {
          // A camera whose health can't be read has none this time.
        }
      }),
    );
    if (current()) setFacts((f) => ({ ...f, health: answers }));
  };

  const camerasLoad = useLoader(loadCameras, [api, screen], CAMERAS_MS, 'last-arrival');
  const reload = camerasLoad.reload;
  const refreshCameras = useCallback(
    (ids?: string[]) => {
      for (const id of ids ?? []) asked.current.delete(id);
      return reload();
    },
    [reload],
  );

  const list = camerasLoad.data;
  const cameras = useMemo(() => {
    if (!list) return [];
    const views = list.map((c) => {
      const view = buildCameraView(
        c,
        facts.health.get(c.id) ?? null,
        facts.caps.get(c.id) ?? null,
        policies,
        screen ? (facts.sub.get(c.id) ?? false) : undefined,
      );
      if (!(screen ? facts.sub : facts.caps).has(c.id)) view.streamsPending = true;
      return view;
    });
    return sortCameras(views);
  }, [list, facts, policies, screen]);
  const camera = useCallback((id: string | null | undefined) => (id ? cameras.find((c) => c.id === id) : undefined), [cameras]);
  const camerasLoaded = list !== undefined;

  const camerasError = camerasLoad.error;
  return useMemo(
    () => ({ cameras, camerasLoaded, camerasError, camera, refreshCameras }),
    [cameras, camerasLoaded, camerasError, camera, refreshCameras],
  );
}
