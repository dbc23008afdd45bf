// The screen's identity: a signing key that never leaves the browser, kept
// in IndexedDB so it outlives reloads and restarts.
import { toBase64 } from './der';

export interface ScreenKey {
  privateKey: CryptoKey;
  /** SPKI DER in standard base64. */
  publicKey: string;
  /** Set once the screen is approved. */
  deviceId?: string;
}

const DB = 'torvena-kiosk';
const STORE = 'keys';
const RECORD = 'screen';

function open(): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DB, 1);
    request.onupgradeneeded = () => {
      if (!request.result.objectStoreNames.contains(STORE)) request.result.createObjectStore(STORE);
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function run<T>(mode: IDBTransactionMode, work: (store: IDBObjectStore) => IDBRequest): Promise<T> {
  const db = await open();
  try {
    return await new Promise<T>((resolve, reject) => {
      const tx = db.transaction(STORE, mode);
      const request = work(tx.objectStore(STORE));
      tx.oncomplete = () => resolve(request.result as T);
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error);
    });
  } finally {
    db.close();
  }
}

export const ScreenKeyStore = {
  /** The stored record, or null when there is none or it lacks a key. */
  async load(): Promise<ScreenKey | null> {
    const record = await run<ScreenKey | undefined>('readonly', (s) => s.get(RECORD));
    return record && record.privateKey && record.publicKey ? record : null;
  },
  save: (key: ScreenKey) => run<void>('readwrite', (s) => s.put(key, RECORD)),
  forget: () => run<void>('readwrite', (s) => s.delete(RECORD)),
  async create(): Promise<ScreenKey> {
    // Not extractable: the private key can sign here but can never be read out.
    const pair = await crypto.subtle.generateKey({ name: 'ECDSA', namedCurve: 'P-256' }, false, ['sign', 'verify']);
    const spki = new Uint8Array(await crypto.subtle.exportKey('spki', pair.publicKey));
    const key: ScreenKey = { privateKey: pair.privateKey, publicKey: toBase64(spki) };
    await ScreenKeyStore.save(key);
    return key;
  },
};
