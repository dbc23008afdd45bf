// The set-up screens' failure sentences.
import { errorMessage, errorStatus, isApiError } from '../core/errors';

export const NOT_ON_NETWORK = 'A recorder can only be set up from a computer or phone on its own network.';

export const isNotOnNetwork = (error: unknown): boolean => errorStatus(error) === 403;

export function setupErrorText(error: unknown): string {
  if (isNotOnNetwork(error)) return NOT_ON_NETWORK;
  return errorMessage(error);
}

/** Asking for a pairing code also words a failure to reach the recorder at all. */
export function pairingErrorText(error: unknown): string {
  if (isApiError(error) && error.kind === 'network') return 'Cannot reach the recorder. Check that it is running and on this network.';
  return setupErrorText(error);
}
