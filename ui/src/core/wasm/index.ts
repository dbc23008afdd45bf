export { initCore, loadedCore } from './loader';
export { CoreModule } from './module';
export { CoreClient } from './client';
export { CoverageTimeline, PlaybackPlanner, PlaybackTransport } from './playback';
export * from './display';
export type * from './types';
