// The desktop top bar: the section's heading, the site, the camera summary and
// the clock, the theme button and the user menu.
import { ChevronDown, Moon, Sun } from 'lucide-preact';
import type { ConsoleSession } from '../core/wasm';
import { DropdownMenu, IconButton, useTheme } from '../kit';
import { CameraStatusPill, ConsoleClock } from '../common/status';
import { initials } from './sections';

export interface TopBarProps {
  title: string;
  siteName: string;
  session: ConsoleSession;
  onChangePassword: () => void;
  onShortcuts: () => void;
  onSignOut: () => void;
}

export function ThemeButton() {
  const [theme, setTheme] = useTheme();
  const dark = theme === 'dark';
  return (
    <IconButton
      icon={dark ? Sun : Moon}
      label={dark ? 'Switch to light theme' : 'Switch to dark theme'}
      tipSide="bottom"
      class="tip-end"
      onClick={() => setTheme(dark ? 'light' : 'dark')}
    />
  );
}

export function roleText(session: ConsoleSession): string {
  return session.is_admin ? 'Administrator' : 'Signed in';
}

export function TopBar({ title, siteName, session, onChangePassword, onShortcuts, onSignOut }: TopBarProps) {
  return (
    <header class="topbar">
      <h1 class="topbar-title">{title}</h1>
      {siteName && (
        <span class="topbar-site" title={siteName}>
          {siteName}
        </span>
      )}
      <span class="topbar-fill" />
      <CameraStatusPill />
      <ConsoleClock />
      <ThemeButton />
      <DropdownMenu
        header={roleText(session)}
        trigger={(props) => (
          <button type="button" class="topbar-user-menu" {...props}>
            <span class="avatar" aria-hidden="true">
              {initials(session.username)}
            </span>
            <span class="topbar-user">{session.username}</span>
            <ChevronDown size={14} aria-hidden="true" />
          </button>
        )}
        items={[
          { label: 'Change password', onSelect: onChangePassword },
          { label: 'Keyboard shortcuts', onSelect: onShortcuts },
          { label: 'Sign out', onSelect: onSignOut, divider: true },
        ]}
      />
    </header>
  );
}
