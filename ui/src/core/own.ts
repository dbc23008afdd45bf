// Looking a name from outside (the recorder, the address, a stored value) up
// in one of our tables. A plain object also answers inherited names such as
// "constructor" or "toString", which are not entries of the table.

/** The table's own entry for `key`, or undefined. */
export function own<V>(table: Readonly<Partial<Record<string, V>>>, key: string | null | undefined): V | undefined {
  return key != null && Object.hasOwn(table, key) ? table[key] : undefined;
}
