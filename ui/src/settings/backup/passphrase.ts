// The rules a backup's passphrase must meet before the recorder sees it.
export const MAX_PASSPHRASE = 256;
const DEFAULT_MIN_PASSPHRASE = 8;

/** The shortest passphrase the recorder takes; 8 when it does not say. */
export const minPassphrase = (stated: number | undefined) => (stated && stated > 0 ? stated : DEFAULT_MIN_PASSPHRASE);

/** Length as the recorder counts it: code points after composing accents onto their letters. */
export const passphraseLength = (text: string) => [...text.normalize('NFC')].length;

export interface PassphraseProblems {
  passphrase: string | null;
  repeat: string | null;
}

/** What is wrong with a new passphrase; the short and mismatch rules only once the user has tried to go on. */
export function passphraseProblems(text: string, repeat: string, minimum: number, tried: boolean): PassphraseProblems {
  const length = passphraseLength(text);
  let passphrase: string | null = null;
  if (length > MAX_PASSPHRASE) passphrase = `Use at most ${MAX_PASSPHRASE} characters.`;
  else if (length < minimum) passphrase = `Use at least ${minimum} characters.`;
  const mismatch = text.normalize('NFC') !== repeat.normalize('NFC') ? 'The two do not match.' : null;
  return {
    passphrase: tried || length > MAX_PASSPHRASE ? passphrase : null,
    repeat: tried ? mismatch : null,
  };
}

/** Whether any rule fails, shown or not. */
export const passphraseBlocked = (text: string, repeat: string, minimum: number) => {
  const problems = passphraseProblems(text, repeat, minimum, true);
  return problems.passphrase !== null || problems.repeat !== null;
};
