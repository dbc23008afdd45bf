// The processes the simulator starts (ffmpeg) end with it, however it stops:
// an orderly exit kills those still running, and each is started under
// `setpriv --pdeathsig KILL`, so the kernel ends it when the simulator dies
// without a chance to clean up (SIGKILL, a crash).
import { spawn, spawnSync, type ChildProcess, type SpawnOptions, type SpawnSyncOptionsWithBufferEncoding, type SpawnSyncReturns } from 'node:child_process';
import { existsSync } from 'node:fs';

const SETPRIV = ['/usr/bin/setpriv', '/bin/setpriv'].find((path) => existsSync(path));
const running = new Set<ChildProcess>();

/** The command line that makes `command` die with this process, where the system can. */
function withParent(command: string, args: string[]): [string, string[]] {
  return SETPRIV ? [SETPRIV, ['--pdeathsig', 'KILL', '--', command, ...args]] : [command, args];
}

export function spawnChild(command: string, args: string[], options: SpawnOptions = {}): ChildProcess {
  const [file, all] = withParent(command, args);
  const child = spawn(file, all, options);
  running.add(child);
  child.once('exit', () => running.delete(child));
  child.once('error', () => running.delete(child));
  return child;
}

export function spawnChildSync(command: string, args: string[], options: SpawnSyncOptionsWithBufferEncoding = {}): SpawnSyncReturns<Buffer> {
  const [file, all] = withParent(command, args);
  return spawnSync(file, all, { ...options, encoding: 'buffer' });
}

/** Kills every child still running; answers how many there were. */
export function killChildren(): number {
  const count = running.size;
  for (const child of running) child.kill('SIGKILL');
  running.clear();
  return count;
}

/** The children still running, for tests that check none outlives its session. */
export const childPids = (): number[] => [...running].map((c) => c.pid).filter((pid): pid is number => pid !== undefined);

process.on('exit', killChildren);
