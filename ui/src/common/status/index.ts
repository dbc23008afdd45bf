// The status displays of the signed-in console and the release-notes panel.
export { CameraStatusPill } from './CameraStatusPill';
export { ConsoleClock } from './ConsoleClock';
export { StatusBar } from './StatusBar';
export { StatusIndicator } from './StatusIndicator';
export { WhatsNewPanel, WhatChangedLink } from './WhatsNewPanel';
