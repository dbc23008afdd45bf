// Imported first by the entry script, so the core module's fetch and compile
// start before the rest of the script has run. A shared-clip page never loads
// the module, so nothing is fetched for it.
import { startChoice } from '../core/routes';
import { initCore } from '../core/wasm/loader';

if (startChoice(location.hash).app !== 'shared') {
  // A failure is reported by the start-up, which asks for the same load.
  initCore().catch(() => {});
}
