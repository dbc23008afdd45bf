// A QR code drawn as a picture, with a 2-module quiet zone around it.
import { useMemo } from 'preact/hooks';
import { qrModules, qrPath } from './qr';

const QUIET = 2;

export interface QrCodeProps {
  text: string;
  label?: string;
  class?: string;
}

export function QrCode({
  text,
  label = 'QR code that opens the Torvena app with this pairing code',
  class: className = 'qr-code',
}: QrCodeProps) {
  const modules = useMemo(() => qrModules(text), [text]);
  const n = modules.length;
  const box = `${-QUIET} ${-QUIET} ${n + 2 * QUIET} ${n + 2 * QUIET}`;
  return (
    <svg class={className} role="img" aria-label={label} viewBox={box} shape-rendering="crispEdges">
      <rect x={-QUIET} y={-QUIET} width={n + 2 * QUIET} height={n + 2 * QUIET} fill="#fff" />
      <path d={qrPath(modules)} fill="#000" />
    </svg>
  );
}
