// First-run set-up of a new recorder, and the pieces other screens share.
export { FirstRunSetup } from './FirstRunSetup';
export type { FirstRunSetupProps } from './FirstRunSetup';
export { QrCode } from '../kit/QrCode';
export { claimUrl } from './claimUrl';
