// Counts in this section's texts: en-US grouping and a singular word for 1.

export function grouped(n: number): string {
  return n.toLocaleString('en-US');
}

/** "1 camera", "3 cameras", "1,234 cameras". */
export function count(n: number, singular: string, plural: string): string {
  return `${grouped(n)} ${n === 1 ? singular : plural}`;
}

/** A whole count from an optional recorder number: absent or not a number is 0. */
export function num(x: unknown): number {
  return typeof x === 'number' && Number.isFinite(x) ? x : 0;
}

/** Two names with " and ", more with ", " and a final " and ". */
export function joinNames(names: string[]): string {
  if (names.length <= 1) return names.join('');
  return `${names.slice(0, -1).join(', ')} and ${names[names.length - 1]}`;
}

