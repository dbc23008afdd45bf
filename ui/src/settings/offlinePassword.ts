// The offline password's checks, shown as the user types.
export const OFFLINE_PASSWORD_MIN = 8;

export function offlinePasswordProblems(password: string, confirm: string) {
  const short = password.length > 0 && password.length < OFFLINE_PASSWORD_MIN;
  const differs = confirm.length > 0 && confirm !== password;
  return {
    password: short ? 'Use at least 8 characters.' : null,
    confirm: differs ? 'The passwords do not match.' : null,
    ready: password.length >= OFFLINE_PASSWORD_MIN && password === confirm,
  };
}
