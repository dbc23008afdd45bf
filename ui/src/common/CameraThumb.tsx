// A camera's thumbnail: its still, refreshed on a period.
import { CameraOff } from 'lucide-preact';
import { checkedAddress } from '../core/address';
import { useSnapshot } from '../core/snapshots';
import { classes } from '../kit/classes';
import './common.css';

export interface CameraThumbProps {
  cameraId: string | null | undefined;
  size?: string;
  everyMs?: number;
  enabled?: boolean;
}

export function CameraThumb({ cameraId, size, everyMs = 30_000, enabled = true }: CameraThumbProps) {
  const url = useSnapshot(cameraId, { everyMs, enabled });
  return (
    <span class={classes('thumb', size)}>
      {url ? <img src={checkedAddress(url)} alt="" /> : <CameraOff size={size ? 16 : 12} aria-hidden="true" />}
    </span>
  );
}
