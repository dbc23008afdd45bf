// The signed-in console's frame: the sections and their routes, the rail or
// the phone's tab bar, the top bar with the user menu, the global keys and
// the shortcut list. Exactly one section's screen exists at a time.
import type { ComponentType } from 'preact';
import { useEffect, useMemo, useState } from 'preact/hooks';
import { isTypingTarget, usePhoneLayout } from '../kit/keys';
import type { RecorderBackend } from '../core/backend';
import { useConsole } from '../core/state';
import { AlertsDrawerSlot } from './AlertsDrawerSlot';
import { ScreenErrorBoundary } from './ScreenErrorBoundary';
import { SectionScreen } from './SectionScreen';
import { sectionEntry, sectionForKey } from './sections';
import { ShortcutsDialog } from './ShortcutsDialog';
import { Rail } from './Rail';
import { TopBar } from './TopBar';
import { MoreSheet, TabBar } from './PhoneFrame';
import { StatusBar, StatusIndicator, WhatsNewPanel } from '../common/status';
import './shell.css';

/** The change-password dialog, given by the sign-in code. */
export type ChangePasswordDialog = ComponentType<{ backend: RecorderBackend; onClose: () => void }>;

export interface ConsoleShellProps {
  onSignOut: () => void;
  onRunSetup?: () => void;
  changePasswordDialog?: ChangePasswordDialog;
}

type ShellDialog = 'none' | 'password' | 'shortcuts';

export function ConsoleShell({ onSignOut, onRunSetup, changePasswordDialog: PasswordDialog }: ConsoleShellProps) {
  const { route, go, alertsOpen, setAlertsOpen, session, backend, siteName, limited, unread, assistantWaiting, liveFocus } =
    useConsole();
  const [dialog, setDialog] = useState<ShellDialog>('none');
  const [sheetOpen, setSheetOpen] = useState(false);
  const phone = usePhoneLayout();
  const entry = sectionEntry(route);
  const label = entry.label;
  const blocked = limited && route === 'extensions';

  useEffect(() => {
    document.title = `${label} · ${siteName || 'Torvena'}`;
  }, [label, siteName]);

  // The extensions need every camera: a limited account is sent to live.
  useEffect(() => {
    if (blocked) go('live');
  }, [blocked, go]);

  useEffect(() => setSheetOpen(false), [route, phone]);

  // Keys wait while a shell dialog is on the screen. The phone layout does not
  // show the shortcut list, so a "?" pressed there must not silence the keys.
  const dialogShown = dialog === 'password' || (dialog === 'shortcuts' && !phone);
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (dialogShown || isTypingTarget(event)) return;
      const section = sectionForKey(event.key);
      if (section) go(section);
      else if (event.key === 's' || event.key === 'S') setAlertsOpen(!alertsOpen);
      else if (event.key === '?') setDialog('shortcuts');
      else return;
      event.preventDefault();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [dialogShown, go, alertsOpen, setAlertsOpen]);

  // The same element while the route stays, so the shell's own changes (counts, dialogs) don't render the screen again.
  const screen = useMemo(
    () =>
      blocked ? null : (
        <ScreenErrorBoundary key={route}>
          <SectionScreen entry={entry} onRunSetup={route === 'settings' ? onRunSetup : undefined} />
        </ScreenErrorBoundary>
      ),
    [blocked, route, entry, onRunSetup],
  );
  const closeDialog = () => setDialog('none');
  const passwordDialog = dialog === 'password' && PasswordDialog && <PasswordDialog backend={backend} onClose={closeDialog} />;

  if (phone) {
    const bare = !sheetOpen && (route === 'playback' || (route === 'live' && liveFocus != null));
    const heading = sheetOpen ? 'More' : route === 'storage' ? 'Storage' : label;
    return (
      <div class={`app phone${bare ? ' bare' : ''}`}>
        <header class="topbar">
          <h1 class="topbar-title">{heading}</h1>
          <span class="topbar-fill" />
          <StatusIndicator />
        </header>
        <main class="screen-area">{screen}</main>
        <TabBar
          sheetOpen={sheetOpen}
          onTab={(section) => (section === route ? setSheetOpen(false) : go(section))}
          onMore={() => setSheetOpen(!sheetOpen)}
        />
        {sheetOpen && (
          <MoreSheet
            onClose={() => setSheetOpen(false)}
            onChangePassword={() => {
              setSheetOpen(false);
              setDialog('password');
            }}
            onSignOut={onSignOut}
          />
        )}
        {alertsOpen && <AlertsDrawerSlot />}
        <WhatsNewPanel />
        {passwordDialog}
      </div>
    );
  }

  return (
    <div class="app">
      <Rail
        route={route}
        go={go}
        limited={limited}
        unread={unread}
        assistantWaiting={assistantWaiting}
        alertsOpen={alertsOpen}
        onToggleAlerts={() => setAlertsOpen(!alertsOpen)}
      />
      <div class="app-main">
        <TopBar
          title={label}
          siteName={siteName}
          session={session}
          onChangePassword={() => setDialog('password')}
          onShortcuts={() => setDialog('shortcuts')}
          onSignOut={onSignOut}
        />
        <main class="screen-area">{screen}</main>
        <StatusBar />
      </div>
      {alertsOpen && <AlertsDrawerSlot />}
      <WhatsNewPanel />
      {dialog === 'shortcuts' && <ShortcutsDialog onClose={closeDialog} />}
      {passwordDialog}
    </div>
  );
}
