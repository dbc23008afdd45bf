// The settings section: the list of sections on the left, the chosen one's
// cards on the right. A section joins by a row in SETTINGS_SECTIONS and a
// view in SECTION_VIEWS.
import type { ComponentType } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { PartBoundary } from '../kit/PartBoundary';
import { ScreenFrame } from '../kit/ScreenFrame';
import { useConsoleAccess } from '../core/state';
import type { SectionScreenProps } from '../shell/sections';
import { AboutSettings } from './AboutSettings';
import { AuditForwardingSettings } from './AuditForwardingSettings';
import { BackupSettings } from './backup/BackupSettings';
import { GeneralSettings } from './GeneralSettings';
import { NetworkSettings } from './NetworkSettings';
import { NotificationSettings } from './NotificationSettings';
import { RemoteAccessSettings } from './RemoteAccessSettings';
import { SignInSettings } from './SignInSettings';
import { UpdatesSettings } from './UpdatesSettings';
import { ScreensSettings } from './ScreensSettings';
import { SETTINGS_SECTIONS, initialSection, readStoredSection, sectionFromHash, storeSection } from './sections';
import './settings.css';
import { own } from '../core/own';

interface SectionViewProps {
  onRunSetup?: () => void;
}

const SECTION_VIEWS: Partial<Record<string, ComponentType<SectionViewProps>>> = {
  general: GeneralSettings,
  signin: SignInSettings,
  notifications: NotificationSettings,
  network: NetworkSettings,
  remote: RemoteAccessSettings,
  screens: () => <ScreensSettings />,
  audit: AuditForwardingSettings,
  updates: () => <UpdatesSettings />,
  backup: BackupSettings,
  about: AboutSettings,
};

export function SettingsScreen({ label, onRunSetup }: SectionScreenProps) {
  const { can, limited } = useConsoleAccess();
  const shown = SETTINGS_SECTIONS.filter((s) => own(SECTION_VIEWS, s.value) && s.shown({ can, limited }));
  const [chosen, setChosen] = useState(() =>
    initialSection(
      location.hash,
      readStoredSection(),
      shown.map((s) => s.value),
    ),
  );
  // Another part of the console may open a section while this screen is shown.
  useEffect(() => {
    const follow = () => {
      const named = sectionFromHash(location.hash);
      if (named) setChosen(named);
    };
    addEventListener('hashchange', follow);
    return () => removeEventListener('hashchange', follow);
  }, []);
  const current = shown.some((s) => s.value === chosen) ? chosen : 'general';
  const View = own(SECTION_VIEWS, current) ?? GeneralSettings;
  const choose = (value: string) => {
    setChosen(value);
    storeSection(value);
  };

  return (
    <ScreenFrame section="settings" label={label}>
      <div class="settings-screen">
        <header class="screen-head">
          <div>
            <h1>Settings</h1>
            <p class="screen-sub">Recorder settings, your display preferences and notification destinations.</p>
          </div>
        </header>
        <div class="settings-layout">
          <nav class="settings-nav" aria-label="Settings sections">
            {shown.map((s) => (
              <button key={s.value} type="button" aria-current={s.value === current ? 'true' : undefined} onClick={() => choose(s.value)}>
                {s.label}
              </button>
            ))}
          </nav>
          {/* Keyed, so a section's data and edits go when another is chosen. */}
          <div class="settings-body" key={current}>
            <PartBoundary>
              <View onRunSetup={onRunSetup} />
            </PartBoundary>
          </div>
        </div>
      </div>
    </ScreenFrame>
  );
}
