// Full screen of one element, or of the whole page; a refusal changes nothing.
export function toggleFullScreen(element: Element = document.documentElement): void {
  if (document.fullscreenElement) void document.exitFullscreen?.().catch(() => {});
  else void element.requestFullscreen?.().catch(() => {});
}
