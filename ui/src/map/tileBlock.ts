// Whether the page's content policy refuses the tile server's pictures. The
// manager's own window allows images only from itself, so there the street
// map could never load; the screen says so instead of showing grey squares.
import { useEffect, useState } from 'preact/hooks';

/** The origin of a tile address with {z}/{x}/{y} placeholders; "" when it has none. */
export function tileOrigin(template: string): string {
  try {
    return new URL(template.replace(/\{[a-z]+\}/g, '0')).origin;
  } catch {
    return '';
  }
}

export function isTileBlock(event: Pick<SecurityPolicyViolationEvent, 'blockedURI' | 'effectiveDirective'>, origin: string): boolean {
  return event.effectiveDirective.startsWith('img-src') && origin !== '' && event.blockedURI.startsWith(origin);
}

export function useTileBlock(template: string): boolean {
  const [blocked, setBlocked] = useState(false);
  useEffect(() => {
    const origin = tileOrigin(template);
    const onViolation = (event: SecurityPolicyViolationEvent) => {
      if (isTileBlock(event, origin)) setBlocked(true);
    };
    document.addEventListener('securitypolicyviolation', onViolation);
    return () => document.removeEventListener('securitypolicyviolation', onViolation);
  }, [template]);
  return blocked;
}
