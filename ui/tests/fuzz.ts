// How the console's property fuzzers run: briefly and from a fixed seed in
// the normal Vitest run, so the verdict is the same on any machine. By hand,
// UI_FUZZ_SCALE=100 runs each a hundred times longer and UI_FUZZ_SEED tries
// other inputs.
import fc from 'fast-check';

const scale = Math.max(1, Number(process.env.UI_FUZZ_SCALE ?? 1) || 1);

export function fuzzRuns(runs: number): fc.Parameters<unknown> {
  return { numRuns: runs * scale, seed: Number(process.env.UI_FUZZ_SEED ?? 45) || 45, endOnFailure: true };
}

/**
 * A fuzzer's time, grown with its runs: far more than a loaded machine needs
 * for the brief run, far less than a parser that slows with the square of
 * its input's length takes on the long inputs, which is what those are for.
 */
export const fuzzTimeout = (): number => 30_000 * scale;

/** Text made of the given pieces, up to `maxPieces` of them: pieces that matter to a parser come up far more often than in random text. */
export const piecesText = (pieces: string[], maxPieces: number) =>
  fc.array(fc.oneof({ weight: 4, arbitrary: fc.constantFrom(...pieces) }, { weight: 1, arbitrary: fc.string({ unit: 'binary', maxLength: 4 }) }), { maxLength: maxPieces }).map((p) => p.join(''));
