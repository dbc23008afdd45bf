// Lowers the microphone's rate to the camera's by averaging runs of input
// samples, keeping its place between blocks so no sample is lost or counted
// twice at a block's edge. It never raises the rate: a camera asking for more
// than the microphone gives gets the samples as they are.

export class Downsampler {
  private readonly ratio: number;
  private position = 0;
  private sum = 0;
  private count = 0;

  constructor(inputRate: number, outputRate: number) {
    this.ratio = Math.max(1, inputRate / outputRate);
  }

  /** One block of input in -1..1; out come 16-bit samples at the output rate. */
  push(block: Float32Array): Int16Array {
    const out = new Int16Array(Math.ceil(block.length / this.ratio) + 1);
    let made = 0;
    for (let i = 0; i < block.length; i++) {
      this.sum += block[i];
      this.count++;
      this.position++;
      if (this.position >= this.ratio) {
        this.position -= this.ratio;
        const mean = Math.max(-1, Math.min(1, this.sum / this.count));
        out[made++] = Math.round(mean * 32_767);
        this.sum = 0;
        this.count = 0;
      }
    }
    return out.slice(0, made);
  }
}

/** The samples as the recorder takes them: signed 16-bit little-endian. */
export function littleEndianPcm(samples: Int16Array): ArrayBuffer {
  const bytes = new ArrayBuffer(samples.length * 2);
  const view = new DataView(bytes);
  samples.forEach((s, i) => view.setInt16(i * 2, s, true));
  return bytes;
}

/** The block's loudness for the meter: its root mean square, scaled up and held at 1. */
export function blockLevel(block: Float32Array): number {
  let squares = 0;
  for (const s of block) squares += s * s;
  return Math.min(1, Math.sqrt(squares / Math.max(1, block.length)) * 4);
}
