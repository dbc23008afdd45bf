// Tells every privacy cover on the page that a camera's masks changed, so
// the covers fetch them again at once instead of at their next period.
export const PRIVACY_COVERS_CHANGED = 'privacy-covers-changed';

export function refreshPrivacyCovers(): void {
  window.dispatchEvent(new Event(PRIVACY_COVERS_CHANGED));
}
