// The buttons on a camera's tile in the Live grid: talking through it when
// it can, its playback, and adding what it shows to an investigation.
import { FolderPlus, History, Mic } from 'lucide-preact';
import { useConsoleAccess, type CameraView } from '../core/state';
import { IconButton } from '../kit';
import { useTalkInfo } from './talk/talkSupport';

/** How far back a moment added from live video lies: the picture on screen trails the camera a little. */
export const LIVE_MOMENT_LAG_MS = 2_000;

export interface TileActionsProps {
  cam: CameraView;
  onTalk: (cam: CameraView) => void;
  onPlayback: (cam: CameraView) => void;
  onAdd: (cam: CameraView, atMs: number) => void;
}

export function TileActions({ cam, onTalk, onPlayback, onAdd }: TileActionsProps) {
  const { can } = useConsoleAccess();
  const talk = useTalkInfo(cam);
  return (
    <>
      {talk?.supported && <IconButton icon={Mic} small label="Talk through this camera" onClick={() => onTalk(cam)} />}
      <IconButton icon={History} small label="Open in playback" onClick={() => onPlayback(cam)} />
      {can('case.write') && <AddMomentButton cam={cam} onAdd={onAdd} />}
    </>
  );
}

/** "Add this moment to an investigation", for a tile and for the single-camera view. */
export function AddMomentButton({ cam, onAdd, small = true }: { cam: CameraView; onAdd: (cam: CameraView, atMs: number) => void; small?: boolean }) {
  return (
    <IconButton
      icon={FolderPlus}
      small={small}
      label={cam.recording ? 'Add this moment to an investigation' : 'Not recording, so there is nothing to add to an investigation'}
      disabled={!cam.recording}
      onClick={() => onAdd(cam, Date.now() - LIVE_MOMENT_LAG_MS)}
    />
  );
}
