// The time zones a picker offers: the browser's list, "_" shown as spaces.
export const zoneLabel = (zone: string): string => zone.replace(/_/g, ' ');

/** The browser's zones, or null where it gives no list. */
export function browserZones(): string[] | null {
  const supported = (Intl as { supportedValuesOf?: (key: string) => string[] }).supportedValuesOf;
  if (typeof supported !== 'function') return null;
  try {
    return supported('timeZone');
  } catch {
    return null;
  }
}

/** The picker's options: "Not set" for an empty value, and a current value the list lacks. */
export function zoneOptions(zones: readonly string[], value: string): { value: string; label: string }[] {
  const options = zones.map((zone) => ({ value: zone, label: zoneLabel(zone) }));
  if (value === '') return [{ value: '', label: 'Not set' }, ...options];
  if (!zones.includes(value)) return [{ value, label: zoneLabel(value) }, ...options];
  return options;
}
