// The page-wide request to open the clips card on its "Links" tab, set by a
// link dialog elsewhere and taken by the card the next time it is shown.
let requested = false;

export function requestLinksTab(): void {
  requested = true;
}

export function takeLinksTabRequest(): boolean {
  const was = requested;
  requested = false;
  return was;
}
