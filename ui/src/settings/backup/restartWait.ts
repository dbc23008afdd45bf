// Waits for the recorder to come back after a confirmed restore: it has to
// stop, apply the backup and start again, which may take minutes.
export const RESTART_CHECK_EVERY_MS = 2_000;
const DEFAULT_RESTART_AFTER_MS = 2_000;
const SETTLED_AFTER_MS = 6_000;
const SLOW_AFTER_MS = 120_000;

export interface RestartWaitHooks {
  systemInfo: () => Promise<unknown>;
  closed: () => boolean;
  /** The recorder is taking longer than a restart should. */
  onSlow: () => void;
  now?: () => number;
  sleep?: (ms: number) => Promise<void>;
}

const wait = (ms: number) => new Promise<void>((done) => setTimeout(done, ms));

/** Resolves "back" once the recorder answers again, or "closed" when the dialog went away first. */
export async function waitForRestart(
  restartAfterMs: number | undefined,
  confirmedAt: number,
  { systemInfo, closed, onSlow, now = Date.now, sleep = wait }: RestartWaitHooks,
): Promise<'back' | 'closed'> {
  const first = (restartAfterMs ?? DEFAULT_RESTART_AFTER_MS) + RESTART_CHECK_EVERY_MS;
  let wentDown = false;
  let slowShown = false;
  await sleep(first);
  for (;;) {
    if (closed()) return 'closed';
    try {
      await systemInfo();
      // An answer right after confirming may come from the old process still running.
      if (wentDown || now() - confirmedAt >= first + SETTLED_AFTER_MS) return 'back';
    } catch {
      wentDown = true;
    }
    if (!slowShown && now() - confirmedAt >= first + SLOW_AFTER_MS) {
      slowShown = true;
      onSlow();
    }
    await sleep(RESTART_CHECK_EVERY_MS);
  }
}
