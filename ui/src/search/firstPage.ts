// The search feed's first page as the screen opening asks it (every camera,
// no time range, no person or plate), asked as the section is chosen.
// Part of the shell's code, so it stays small.
import { askEarly } from '../common/earlyPage';
import type { SectionStart } from '../shell/sections';

/** The events asked per page on the search screen. */
export const SEARCH_PAGE = 200;

export const askOpeningPage = ({ backend, newestEventId }: SectionStart) =>
  askEarly(backend, { camera: null, limit: SEARCH_PAGE, beforeMs: null, afterMs: null }, newestEventId);
