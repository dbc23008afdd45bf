// The settings' own sections, in the order the list shows them, and which
// one opens: the address first, then the one chosen last in this tab.
export const SETTINGS_SECTION_KEY = 'torvena.settings.section';

export interface SettingsSectionRow {
  value: string;
  label: string;
  shown: (access: { can: (permission: string) => boolean; limited: boolean }) => boolean;
}

const always = () => true;

export const SETTINGS_SECTIONS: SettingsSectionRow[] = [
  { value: 'general', label: 'General', shown: always },
  { value: 'signin', label: 'Sign-in', shown: always },
  // Destinations get every camera's events, so a user limited to some cameras does not manage them.
  { value: 'notifications', label: 'Notifications', shown: ({ limited }) => !limited },
  { value: 'screens', label: 'Screens', shown: ({ can }) => can('user.create') },
  { value: 'network', label: 'Network', shown: always },
  { value: 'remote', label: 'Remote access', shown: ({ can }) => can('remote_access.manage') },
  { value: 'audit', label: 'Audit log', shown: ({ can }) => can('system.settings.read') },
  { value: 'updates', label: 'Updates', shown: ({ can }) => can('recorder_config.manage') },
  {
    value: 'backup',
    label: 'Backup & restore',
    shown: ({ can }) => can('recorder_config.manage') || can('system.settings.write'),
  },
  { value: 'about', label: 'About', shown: always },
];

const known = (value: string | null | undefined): value is string =>
  !!value && SETTINGS_SECTIONS.some((s) => s.value === value);

/** The section named by "#/settings/<value>", if the address names one. */
export function sectionFromHash(hash: string): string | null {
  let rest = hash.startsWith('#') ? hash.slice(1) : hash;
  if (rest.startsWith('/')) rest = rest.slice(1);
  const mark = rest.indexOf('?');
  const parts = (mark < 0 ? rest : rest.slice(0, mark)).split('/');
  return parts[0] === 'settings' && known(parts[1]) ? parts[1] : null;
}

export function readStoredSection(): string | null {
  try {
    return sessionStorage.getItem(SETTINGS_SECTION_KEY);
  } catch {
    return null;
  }
}

export function storeSection(value: string): void {
  try {
    sessionStorage.setItem(SETTINGS_SECTION_KEY, value);
  } catch {
    // Without session storage the settings open on General next time; nothing is lost.
  }
}

/** The section to open: from the address, else the one stored, else General; one this user may not see is General. */
export function initialSection(hash: string, stored: string | null, shown: readonly string[]): string {
  const wanted = sectionFromHash(hash) ?? (known(stored) ? stored : 'general');
  return shown.includes(wanted) ? wanted : 'general';
}
