// Recorded footage for every screen that plays it: the playback screen and
// the investigation player share these pieces. (The section entry, index.ts,
// stays small so that the shell loads none of this before it is shown.)
import './playback.css';

export { RecordedPlayer } from './RecordedPlayer';
export type { PlayerHooks, PlayerState } from './RecordedPlayer';
export { usePlaybackController } from './usePlaybackController';
export type {
  ControllerInputs,
  FootageSource,
  PlaybackCamera,
  PlaybackController,
  TileReportPatch,
} from './usePlaybackController';
export { playbackMode } from './controllerRules';
export type { PlaybackMode, TileReport, TileState } from './controllerRules';
export { RecordedTile } from './RecordedTile';
export type { RecordedTileProps } from './RecordedTile';
export { PlaybackKeys } from './PlaybackKeys';
export type { PlaybackKeysProps } from './PlaybackKeys';
export { PlaybackTimeline } from './timeline/PlaybackTimeline';
export type { PlaybackTimelineProps, TimelineMarker, TimelineTrack } from './timeline/PlaybackTimeline';
export { TimelinePreview } from './timeline/TimelinePreview';
export type { StillSource } from './timeline/usePreview';
