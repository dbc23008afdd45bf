// Makes the simulator's live and recorded media before any worker starts, so
// that no test depends on another having made them first (the shell opens on
// Live, whose tiles ask for live video). Both scripts do nothing when their
// media is already there.
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const repo = (path: string) => fileURLToPath(new URL(`../../../${path}`, import.meta.url));

export default function makeMedia(): void {
  execFileSync(repo('tools/recorder-sim/media/make-live.sh'), { stdio: 'inherit' });
  execFileSync(repo('tools/recorder-sim/media/make-footage.sh'), [repo('build/footage')], { stdio: 'inherit' });
}
