// Stand-in for the request layer's wording of failures, with the same texts,
// until the kit can import the shared one. Nothing else should import it.
import type { ApiError } from '../core/wasm';

function isApiError(x: unknown): x is ApiError {
  return typeof x === 'object' && x !== null && 'kind' in x;
}

export function errorMessage(x: unknown): string {
  if (!isApiError(x)) return x instanceof Error && x.message ? x.message : 'Something went wrong.';
  switch (x.kind) {
    case 'invalid_credentials':
      return 'Incorrect username or password.';
    case 'unauthorized':
    case 'no_session':
      return 'Your session has ended. Sign in again.';
    case 'server':
      return x.message ? x.message.charAt(0).toUpperCase() + x.message.slice(1) : 'Something went wrong.';
    case 'malformed':
      return 'The recorder sent a response this client does not understand.';
    case 'network':
      return 'Cannot reach the recorder.';
    default:
      return 'Something went wrong.';
  }
}
