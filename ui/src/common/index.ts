// Pieces most screens share: event texts and views, the snapshot hooks, the
// bottom sheet, file saving, and the keyboard and layout tests.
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
} from './eventTexts';
export type { WhatSeen } from './eventTexts';
export { EventIcon, EventTrail, ConversationView, WhatSeenChips, CATEGORY_ICONS } from './EventViews';
export type { WhatSeenChipsProps } from './EventViews';
export { isTypingTarget, isPhoneLayout, usePhoneLayout, PHONE_LAYOUT_QUERY } from './keys';
export { Sheet } from './Sheet';
export type { SheetProps } from './Sheet';
export { saveBlob } from './files';
export { useSnapshot, CameraThumb } from './snapshots';
export type { CameraThumbProps } from './snapshots';
export { UnreadDot } from './UnreadDot';
