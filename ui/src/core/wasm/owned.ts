// An object of the core module held through a handle: released by `free`, or
// by the runtime once its wrapper is collected.
import type { CoreModule } from './module';

type Release = (core: CoreModule, handle: number) => void;

const registry = new FinalizationRegistry<{ core: CoreModule; handle: number; release: Release }>(
  ({ core, handle, release }) => release(core, handle),
);

export abstract class Owned {
  protected readonly core: CoreModule;
  private handle: number;
  private readonly release: Release;
  private readonly what: string;

  /** `what` names the object in the error for use after release ("core client"). */
  protected constructor(core: CoreModule, handle: number, release: Release, what: string) {
    this.core = core;
    this.handle = handle;
    this.release = release;
    this.what = what;
    registry.register(this, { core, handle, release }, this);
  }

  /** Releases the module's object now instead of when this wrapper is collected. */
  free(): void {
    if (this.handle === 0) return;
    registry.unregister(this);
    this.release(this.core, this.handle);
    this.handle = 0;
  }

  protected get x() {
    return this.core.exports;
  }

  protected live(): number {
    if (this.handle === 0) throw new Error(`This ${this.what} has been released.`);
    return this.handle;
  }
}
