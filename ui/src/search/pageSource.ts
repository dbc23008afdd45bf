// A picture or sound address the recorder gave, as the page may load it.

const SCHEME = /^[a-z][a-z0-9+.-]*:/i;

/** The address when it is http(s) or relative to the page; "" for anything else (data:, javascript:, file:). */
export function pageSource(address: string | null | undefined): string {
  // Read it as a browser does: tabs and line breaks anywhere, and controls and
  // blanks at either end, don't count, so they can't hide a scheme.
  const a = (address ?? '').replace(/[\t\n\r]/g, '').replace(/^[\x00-\x20]+|[\x00-\x20]+$/g, '');
  if (!a) return '';
  const scheme = SCHEME.exec(a)?.[0].toLowerCase();
  return scheme === undefined || scheme === 'http:' || scheme === 'https:' ? a : '';
}
