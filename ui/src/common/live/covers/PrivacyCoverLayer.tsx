// Black covers over a camera's picture where its privacy masks say so,
// drawn as a vector layer scaled exactly like the picture beside it.
import { useEffect, useRef, useState } from 'preact/hooks';
import { useConsoleAccess } from '../../../core/state';
import { Spinner } from '../../../kit';
import { COVER_LABEL, displayScale, LABEL_PX, labelPoint } from './geometry';
import { useCoverMap, type CoverMap } from './store';
import '../video.css';

/** The covers of every camera of the signed-in console; null until the recorder first answered. */
export function usePrivacyCovers(): CoverMap | null {
  return useCoverMap(useConsoleAccess().api);
}

export interface PrivacyCoverLayerProps {
  cameraId: string;
  /** The picture is cropped to fill its box. */
  cover?: boolean;
  /** The picture is live video: a camera that masks by itself needs no covers there. */
  live?: boolean;
  small?: boolean;
  show?: boolean;
}

interface Size {
  width: number;
  height: number;
}

function usePictureSize(anchor: { current: HTMLElement | null }): Size | null {
  const [size, setSize] = useState<Size | null>(null);
  useEffect(() => {
    const video = anchor.current?.parentElement?.querySelector('video');
    if (!video) return;
    const read = () => setSize(video.videoWidth > 0 && video.videoHeight > 0 ? { width: video.videoWidth, height: video.videoHeight } : null);
    read();
    const events = ['loadedmetadata', 'resize', 'emptied'];
    for (const name of events) video.addEventListener(name, read);
    return () => {
      for (const name of events) video.removeEventListener(name, read);
    };
  }, [anchor]);
  return size;
}

function useBoxSize(anchor: { current: HTMLElement | null }, follow: boolean): Size | null {
  const [size, setSize] = useState<Size | null>(null);
  useEffect(() => {
    const box = anchor.current;
    if (!follow || !box || typeof ResizeObserver !== 'function') return;
    const observer = new ResizeObserver(() => setSize({ width: box.clientWidth, height: box.clientHeight }));
    observer.observe(box);
    return () => observer.disconnect();
  }, [anchor, follow]);
  return size;
}

export function PrivacyCoverLayer({ cameraId, cover = false, live = false, small = false, show = true }: PrivacyCoverLayerProps) {
  const covers = usePrivacyCovers();
  const entry = covers?.get(cameraId);
  const anchor = useRef<HTMLDivElement>(null);
  const picture = usePictureSize(anchor);
  const box = useBoxSize(anchor, !small);
  const shown = show && !!entry && entry.polygons.length > 0 && !(live && entry.on_camera);

  // Until the masks are known, nothing of the picture shows: it might be one part a mask hides.
  if (show && !covers) {
    return (
      <div ref={anchor} class="cover-layer covers-unknown">
        <Spinner />
      </div>
    );
  }
  return (
    <div ref={anchor} class="cover-layer" aria-hidden="true">
      {shown && picture && (
        <svg
          class="cover-svg"
          viewBox={`0 0 ${picture.width} ${picture.height}`}
          preserveAspectRatio={cover ? 'xMidYMid slice' : 'xMidYMid meet'}
        >
          {entry.polygons.map((polygon, i) => {
            const label =
              small || !box
                ? null
                : labelPoint(polygon, {
                    pictureWidth: picture.width,
                    pictureHeight: picture.height,
                    boxWidth: box.width,
                    boxHeight: box.height,
                    cover,
                  });
            const m = label && box ? displayScale({ pictureWidth: picture.width, pictureHeight: picture.height, boxWidth: box.width, boxHeight: box.height, cover }) : 1;
            return (
              <g key={i}>
                <polygon
                  points={polygon.map(([x, y]) => `${x * picture.width},${y * picture.height}`).join(' ')}
                  fill="#000"
                  stroke="#000"
                  stroke-width={2}
                  stroke-linejoin="round"
                />
                {label && (
                  <text
                    x={label[0]}
                    y={label[1]}
                    text-anchor="middle"
                    dominant-baseline="central"
                    font-size={LABEL_PX / m}
                    fill="#9a9aa3"
                    font-weight={500}
                  >
                    {COVER_LABEL}
                  </text>
                )}
              </g>
            );
          })}
        </svg>
      )}
    </div>
  );
}
