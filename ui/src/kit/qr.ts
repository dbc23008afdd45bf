// A text as QR modules: error correction M, the smallest version that holds
// it, byte mode with each character's low 8 bits (the texts are ASCII addresses).
import qrcode from 'qrcode-generator';

/** The modules, row by row: true is dark. */
export function qrModules(text: string): boolean[][] {
  const code = qrcode(0, 'M');
  code.addData(text, 'Byte');
  code.make();
  const n = code.getModuleCount();
  return Array.from({ length: n }, (_, r) => Array.from({ length: n }, (_, c) => code.isDark(r, c)));
}

/** One path with a 1 x 1 square at every dark module (row r, column c at x = c, y = r). */
export function qrPath(modules: boolean[][]): string {
  let path = '';
  modules.forEach((row, r) =>
    row.forEach((dark, c) => {
      if (dark) path += `M${c} ${r}h1v1h-1z`;
    }),
  );
  return path;
}
