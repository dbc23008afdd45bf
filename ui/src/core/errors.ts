// How failed requests are told apart and worded for people. Every failure of
// the request layer is an `ApiError` value; these helpers never throw.
import type { ApiError } from './wasm';

export type ErrorClass = 'down' | 'signed_out' | 'forbidden' | 'other';

export function isApiError(x: unknown): x is ApiError {
  return typeof x === 'object' && x !== null && 'kind' in x;
}

function firstUpper(text: string): string {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

export function errorMessage(x: unknown): string {
  if (!isApiError(x)) return x instanceof Error ? x.message : 'Something went wrong.';
  switch (x.kind) {
    case 'invalid_credentials':
      return 'Incorrect username or password.';
    case 'unauthorized':
    case 'no_session':
      return 'Your session has ended. Sign in again.';
    case 'server':
      return firstUpper(x.message ?? '');
    case 'malformed':
      return 'The recorder sent a response this client does not understand.';
    case 'network':
      return 'Cannot reach the recorder.';
    default:
      return 'Something went wrong.';
  }
}

/** The HTTP status of a "server" error, else 0. */
export function errorStatus(x: unknown): number {
  return isApiError(x) && x.kind === 'server' && typeof x.status === 'number' ? x.status : 0;
}

/** The recorder lacks the feature: a 404, or an answer that is not what a feature of this kind sends. */
export function isMissingEndpoint(x: unknown): boolean {
  return errorStatus(x) === 404 || (isApiError(x) && x.kind === 'malformed');
}

/** The recorder could not reach the maker's cloud service. */
export function isGatewayError(x: unknown): boolean {
  const status = errorStatus(x);
  return status === 502 || status === 503 || status === 504;
}

export function classifyError(x: unknown): ErrorClass {
  if (!isApiError(x)) return 'other';
  const status = errorStatus(x);
  if (x.kind === 'network' || status >= 500) return 'down';
  if (x.kind === 'unauthorized' || x.kind === 'no_session' || status === 401) return 'signed_out';
  if (status === 403) return 'forbidden';
  return 'other';
}

/** A text, an Error or an object with a text `message`, as a sentence; null for an `ApiError` or nothing. */
export function plainErrorSentence(x: unknown): string | null {
  if (isApiError(x)) return null;
  let text: string | null = null;
  if (typeof x === 'string') text = x;
  else if (x instanceof Error) text = x.message;
  else if (typeof x === 'object' && x !== null && typeof (x as { message?: unknown }).message === 'string')
    text = (x as { message: string }).message;
  const trimmed = text?.trim() ?? '';
  if (!trimmed) return null;
  const sentence = firstUpper(trimmed);
  return /[.!?]$/.test(sentence) ? sentence : `${sentence}.`;
}

export function errorSentence(x: unknown): string {
  return plainErrorSentence(x) ?? errorMessage(x);
}
