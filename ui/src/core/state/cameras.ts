// The camera list as the screens use it: read with every camera's health on
// each refresh; capabilities (or, for unattended screens, the stream choice)
// asked once per camera for the page's life.
import { useCallback, useMemo, useRef } from 'preact/hooks';
import { useLoader } from '../../kit/loaders';
import type { ConsoleApi } from '../consoleApi';
import { errorStatus } from '../errors';
import { isHiddenCamera } from '../wasm';
import type { Wire } from '../wire';
import { buildCameraView, sortCameras, type CameraView } from './cameraView';

/** Cameras come and go, and their health changes: the list is read this often. */
export const CAMERAS_MS = 10_000;

interface CameraAnswers {
  list: Wire[];
  health: Map<string, Wire>;
  caps: Map<string, Wire | null>;
  sub: Map<string, boolean>;
}

/** A refusal of anything but "not found": the camera is asked again at the next refresh. */
const askAgain = (error: unknown) => errorStatus(error) !== 404;

export interface CameraList {
  cameras: CameraView[];
  camerasLoaded: boolean;
  camera: (id: string | null | undefined) => CameraView | undefined;
  refreshCameras: (ids?: string[]) => void;
}

export function useCameraList(api: ConsoleApi, screen: boolean, policies: Wire[]): CameraList {
  const asked = useRef(new Set<string>());
  const caps = useRef(new Map<string, Wire | null>());
  const sub = useRef(new Map<string, boolean>());
  const loadCameras = async (): Promise<CameraAnswers> => {
    const list = (await api.cameras()).filter((c) => !isHiddenCamera(String(c?.name ?? '')));
    const fresh = list.filter((c) => !asked.current.has(c.id));
    for (const c of fresh) asked.current.add(c.id);
    const probes = fresh.map(async (c) => {
      try {
        if (screen) {
          const streams = await api.cameraStreams(c.id);
          const available = Array.isArray(streams?.streams) ? streams.streams.filter((s: Wire) => s?.available === true) : [];
          sub.current.set(c.id, !!streams?.low_stream_token || available.length > 1);
        } else {
          caps.current.set(c.id, await api.cameraCapabilities(c.id));
        }
      } catch (error) {
        if (askAgain(error)) asked.current.delete(c.id);
        if (!screen) caps.current.set(c.id, null);
      }
    });
    const health = new Map<string, Wire>();
    const checks = screen
      ? []
      : list.map(async (c) => {
          try {
            health.set(c.id, await api.cameraHealth(c.id));
          } catch {
            // A camera whose health can't be read has none this time.
          }
        });
    await Promise.all([...probes, ...checks]);
    return { list, health, caps: new Map(caps.current), sub: new Map(sub.current) };
  };
  const camerasLoad = useLoader(loadCameras, [api, screen], CAMERAS_MS);
  const refreshCameras = useCallback(
    (ids?: string[]) => {
      for (const id of ids ?? []) asked.current.delete(id);
      camerasLoad.reload();
    },
    [camerasLoad.reload],
  );

  const cameraAnswers = camerasLoad.data;
  const cameras = useMemo(() => {
    if (!cameraAnswers) return [];
    const views = cameraAnswers.list.map((c) =>
      buildCameraView(
        c,
        cameraAnswers.health.get(c.id) ?? null,
        cameraAnswers.caps.get(c.id) ?? null,
        policies,
        screen ? (cameraAnswers.sub.get(c.id) ?? false) : undefined,
      ),
    );
    return sortCameras(views);
  }, [cameraAnswers, policies, screen]);
  const camera = useCallback((id: string | null | undefined) => (id ? cameras.find((c) => c.id === id) : undefined), [cameras]);

  return { cameras, camerasLoaded: cameraAnswers !== undefined, camera, refreshCameras };
}
