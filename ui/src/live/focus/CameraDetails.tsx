// A camera's details beside its live picture: status, recording, the live
// bit rate measured from the recorder's byte counts, and what the camera is.
import { useEffect, useRef, useState } from 'preact/hooks';
import { checkedAddress } from '../../core/address';
import { useConsoleAccess, type CameraView } from '../../core/state';
import { formatBitrate } from '../../core/wasm';
import { KeyValueList, statusText, type KeyValueRow } from '../../kit';
import { talkSupportText, useTalkInfo } from '../talk/talkSupport';
import { cameraPageLink } from '../../core/cameraDrawerRules';
import { nextBitrate, type StatsSample } from './focusRules';

// The recorder's counters are asked this often.
export const STATS_EVERY_MS = 5_000;

function useBitrate(cam: CameraView): number | null {
  const { api } = useConsoleAccess();
  const sample = useRef<StatsSample | null>(null);
  const [bps, setBps] = useState<number | null>(null);
  useEffect(() => {
    sample.current = null;
    setBps(null);
    if (cam.status === 'offline') return;
    let gone = false;
    const ask = () =>
      api.cameraStats(cam.id).then(
        (stats) => {
          const bytes = stats.bytes_received;
          if (gone || typeof bytes !== 'number') return;
          const next = nextBitrate(sample.current, bytes, Date.now());
          sample.current = next.sample;
          if (next.bps !== null) setBps(next.bps);
        },
        () => {
          // The bit rate stays as it was until an answer comes.
        },
      );
    ask();
    const timer = setInterval(ask, STATS_EVERY_MS);
    return () => {
      gone = true;
      clearInterval(timer);
    };
  }, [api, cam.id, cam.status]);
  return bps;
}

export function CameraDetails({ cam, brief = false }: { cam: CameraView; brief?: boolean }) {
  const bps = useBitrate(cam);
  const talk = useTalkInfo(cam);
  const page = cameraPageLink(cam.host);
  const rows: KeyValueRow[] = [
    { label: 'Status', value: statusText(cam.status) },
    { label: 'Recording', value: cam.recording ? 'Yes' : 'No' },
    { label: 'Policy', value: cam.group },
    { label: 'Bitrate', value: bps === null ? '' : formatBitrate(bps) },
    { label: 'Resolution', value: cam.resolution },
  ];
  if (!brief) {
    rows.push(
      { label: 'Codec', value: cam.codec },
      { label: 'Two-way audio', value: talkSupportText(talk) },
      { label: 'Model', value: [cam.manufacturer, cam.model].filter(Boolean).join(' ') },
      { label: 'Address', value: cam.host },
      {
        label: 'Web page',
        value: page && (
          <a href={checkedAddress(page, null)} target="_blank" rel="noopener noreferrer" title="Open the camera's own configuration page in a new tab">
            Open camera settings
          </a>
        ),
      },
    );
  }
  return (
    <div class="camera-details">
      <KeyValueList rows={rows} />
      {cam.lastError && <p class="danger-text">{cam.lastError}</p>}
    </div>
  );
}
