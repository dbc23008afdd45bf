// The local administrator password's rules, as the form shows them.
export const MIN_PASSWORD = 8;

export interface PasswordCheck {
  passwordError: string | null;
  confirmError: string | null;
  ready: boolean;
}

export function checkPassword(password: string, confirm: string): PasswordCheck {
  const long = password.length >= MIN_PASSWORD;
  return {
    passwordError: password !== '' && !long ? `Use at least ${MIN_PASSWORD} characters.` : null,
    confirmError: confirm !== '' && confirm !== password ? 'The passwords do not match.' : null,
    ready: long && confirm === password,
  };
}
