// A paired screen signs in by itself: it signs the recorder's challenge with
// its stored key.
import type { ConsoleSession } from '../core/wasm';
import { rawSignatureToDer, toBase64 } from './der';
import type { ScreenKey } from './keyStore';
import type { ScreenLink } from './link';
import { signedText } from '../core/screenPairing';

const isUnauthorized = (error: unknown) => (error as { kind?: string } | null)?.kind === 'unauthorized';

export async function deviceSignIn(link: ScreenLink, key: ScreenKey): Promise<ConsoleSession> {
  const deviceId = key.deviceId;
  if (!deviceId) throw { kind: 'unauthorized' };
  const { recorder_id } = await link.info();
  const signed = async () => {
    const { nonce } = await link.challenge(deviceId);
    const text = new TextEncoder().encode(signedText(recorder_id, deviceId, nonce));
    const raw = await crypto.subtle.sign({ name: 'ECDSA', hash: 'SHA-256' }, key.privateKey, text);
    return { nonce, signature: toBase64(rawSignatureToDer(new Uint8Array(raw))) };
  };
  const first = await signed();
  try {
    return await link.login(deviceId, first.nonce, first.signature);
  } catch (error) {
    // A challenge may have been used up meanwhile: one more try with a fresh one.
    if (!isUnauthorized(error)) throw error;
  }
  const second = await signed();
  return link.login(deviceId, second.nonce, second.signature);
}
