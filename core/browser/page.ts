// Loads the core module with the console's own loader and reports in the
// page title, so the browser check can wait for it.
import { CoreClient } from '../../ui/src/core/wasm/client';
import { formatBytes } from '../../ui/src/core/wasm/display';
import { initCore } from '../../ui/src/core/wasm/loader';

const out = document.getElementById('out') as HTMLElement;
const violations: string[] = [];
document.addEventListener('securitypolicyviolation', (e) => violations.push(e.violatedDirective));

initCore().then(
  () => {
    const client = new CoreClient(null);
    out.textContent = `${formatBytes(1000)}|${client.liveHlsPath('caméra')}|${violations.join(',')}`;
    client.free();
    document.title = 'ready';
  },
  (error: unknown) => {
    out.textContent = `failed: ${String(error)}|${violations.join(',')}`;
    document.title = 'failed';
  },
);
