// Loads the core module once. The console's content-security policy allows
// compiling WebAssembly ('wasm-unsafe-eval') but no generated script, so this
// loader is all there is between the page and the module.
import defaultUrl from '../generated/core.wasm?url';
import { CoreModule } from './module';

const WASM_TYPE = 'application/wasm';
// The module is a WASI reactor that never does I/O; the few system calls
// linked in with the C library only answer "not supported".
const ENOSYS = 52;
const wasiStubs: WebAssembly.ModuleImports = new Proxy(
  {},
  { get: () => () => ENOSYS },
);
const imports: WebAssembly.Imports = { wasi_snapshot_preview1: wasiStubs };

let loading: Promise<CoreModule> | null = null;
let loaded: CoreModule | null = null;

/** Loads the core module; every call answers the same promise until one fails. */
export function initCore(url: string = defaultUrl): Promise<CoreModule> {
  if (!loading) {
    loading = load(url).then(
      (core) => (loaded = core),
      (error: unknown) => {
        // A failed load is forgotten, so a later call tries again.
        loading = null;
        throw error;
      },
    );
  }
  return loading;
}

/** The loaded module, for the synchronous wrappers; start-up awaits `initCore` first. */
export function loadedCore(): CoreModule {
  if (!loaded) throw new Error('The core module is not loaded yet.');
  return loaded;
}

async function load(url: string): Promise<CoreModule> {
  const response = await fetch(url);
  if (!response.ok) {
    throw new Error(`failed to fetch Wasm: ${response.status} ${response.statusText} fetching '${url}'`);
  }
  const { instance } = await instantiate(response);
  return new CoreModule(instance);
}

async function instantiate(response: Response): Promise<WebAssembly.WebAssemblyInstantiatedSource> {
  const type = response.headers.get('Content-Type');
  if (typeof WebAssembly.instantiateStreaming !== 'function') {
    return WebAssembly.instantiate(await response.arrayBuffer(), imports);
  }
  // Streaming compilation refuses any other content type; keep a copy of the
  // body for the fallback then.
  const spare = type === WASM_TYPE ? null : response.clone();
  try {
    return await WebAssembly.instantiateStreaming(response, imports);
  } catch (error) {
    if (!spare || !sameOrigin(response)) throw error;
    console.warn(
      `The core module was served as "${type ?? 'no type'}" instead of "${WASM_TYPE}"; compiling it from its bytes, which is slower.`,
      error,
    );
    return WebAssembly.instantiate(await spare.arrayBuffer(), imports);
  }
}

function sameOrigin(response: Response): boolean {
  return response.type === 'basic' || response.type === 'default';
}
