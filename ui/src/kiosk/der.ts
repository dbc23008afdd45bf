// Web Crypto signs ECDSA as r and s side by side; the recorder reads the
// DER form, two INTEGERs in a SEQUENCE.

function derInteger(bytes: Uint8Array): number[] {
  let start = 0;
  while (start < bytes.length - 1 && bytes[start] === 0) start++;
  const body = Array.from(bytes.subarray(start));
  // A set top bit would read as negative: a zero byte in front keeps it positive.
  if (body[0] & 0x80) body.unshift(0);
  return [0x02, body.length, ...body];
}

/** The DER form of a raw P-256 signature (r and s, 32 bytes each). */
export function rawSignatureToDer(raw: Uint8Array): Uint8Array {
  const half = raw.length / 2;
  const r = derInteger(raw.subarray(0, half));
  const s = derInteger(raw.subarray(half));
  return new Uint8Array([0x30, r.length + s.length, ...r, ...s]);
}

/** Standard base64 with padding. */
export function toBase64(bytes: Uint8Array): string {
  let text = '';
  for (const b of bytes) text += String.fromCharCode(b);
  return btoa(text);
}
