// Pieces most screens share: event views and camera thumbnails (and, for
// convenience, the event texts they are built on).
export {
  CATEGORY_NAMES,
  WHAT_SEEN,
  PLAY_LEAD_MS,
  thingName,
  eventThing,
  eventTitle,
  eventShortTitle,
  sizedSnapshotUrl,
  playFrom,
  whatSeenGroup,
  matchesWhatSeen,
  stepText,
  faceText,
  vehicleText,
  conversationStartText,
  conversationEndText,
  URGENCY,
} from '../core/eventTexts';
export type { WhatSeen } from '../core/eventTexts';
export { EventIcon, EventTrail, ConversationView, WhatSeenChips, CATEGORY_ICONS } from './EventViews';
export type { WhatSeenChipsProps } from './EventViews';
export { CameraThumb } from './CameraThumb';
export type { CameraThumbProps } from './CameraThumb';
export { CopyBox } from './CopyBox';
export type { CopyBoxProps } from './CopyBox';
export { UnreadDot } from './UnreadDot';
export { smartHomeDocsLink } from './smartHomeDocs';
