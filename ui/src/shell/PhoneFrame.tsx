// The phone layout's bottom tab bar and its "More" sheet.
import { ChevronRight, Ellipsis, KeyRound, LogOut } from 'lucide-preact';
import type { Section } from '../core/state';
import { useConsole } from '../core/state';
import { useLoader } from '../core/loaders';
import { Segmented, SidePanel, useTheme } from '../kit';
import { classes } from '../kit/classes';
import { countText, initials, navItems, sectionEntry } from './sections';
import { roleText } from './TopBar';

const hasTab = (section: Section) => sectionEntry(section).tab === true;

export interface TabBarProps {
  sheetOpen: boolean;
  onTab: (section: Section) => void;
  onMore: () => void;
}

export function TabBar({ sheetOpen, onTab, onMore }: TabBarProps) {
  const { route, unread, assistantWaiting } = useConsole();
  const tab = (section: Section, count = 0, name = sectionEntry(section).label) => {
    const { icon: Glyph, label } = sectionEntry(section);
    const current = route === section && !sheetOpen;
    return (
      <button
        key={section}
        type="button"
        class={classes('tab-item', current && 'on')}
        aria-label={name}
        aria-current={current ? 'page' : undefined}
        onClick={() => onTab(section)}
      >
        <Glyph size={20} aria-hidden="true" />
        <span class="tab-label">{label}</span>
        {count > 0 && <span class="count-badge danger">{countText(count)}</span>}
      </button>
    );
  };
  const moreCurrent = sheetOpen || !hasTab(route);
  return (
    <nav class="tabbar" aria-label="Sections">
      {tab('live')}
      {tab('playback')}
      {tab('alerts', unread, unread > 0 ? `Alerts, ${unread} unread` : 'Alerts')}
      {tab('assistant', assistantWaiting, assistantWaiting > 0 ? `Assistant, ${assistantWaiting} waiting for you` : 'Assistant')}
      <button
        type="button"
        class={classes('tab-item', moreCurrent && 'on')}
        aria-label="More"
        aria-expanded={sheetOpen}
        aria-current={moreCurrent ? 'page' : undefined}
        onClick={onMore}
      >
        <Ellipsis size={20} aria-hidden="true" />
        <span class="tab-label">More</span>
      </button>
    </nav>
  );
}

export interface MoreSheetProps {
  onClose: () => void;
  onChangePassword: () => void;
  onSignOut: () => void;
}

export function MoreSheet({ onClose, onChangePassword, onSignOut }: MoreSheetProps) {
  const { route, go, limited, session, siteName, api } = useConsole();
  const [theme, setTheme] = useTheme();
  const info = useLoader(() => api.systemInfo(), [api]);
  const version = typeof info.data?.version === 'string' ? info.data.version : '';
  const pick = (section: Section) => (section === route ? onClose() : go(section));
  const groups = ([0, 1, 2] as const).map((g) => navItems(g, limited).filter((entry) => !entry.tab));
  return (
    <SidePanel title="More sections" onClose={onClose} edge="bottom" pad={false}>
      <div class="more-user">
        <span class="avatar large" aria-hidden="true">
          {initials(session.username)}
        </span>
        <span class="more-user-text">
          <strong>{session.username}</strong>
          <span class="muted">{[roleText(session), siteName].filter(Boolean).join(' · ')}</span>
        </span>
      </div>
      {groups.map((items, g) => (
        <ul key={g} class="more-group">
          {items.map(({ id: section, icon: Glyph, label }) => {
            return (
              <li key={section}>
                <button
                  type="button"
                  class={classes('more-row', section === route && 'on')}
                  aria-current={section === route ? 'page' : undefined}
                  onClick={() => pick(section)}
                >
                  <Glyph size={18} aria-hidden="true" />
                  <span class="more-label">{label}</span>
                  <ChevronRight size={16} aria-hidden="true" />
                </button>
              </li>
            );
          })}
        </ul>
      ))}
      <div class="more-row static">
        <span class="more-label">Theme</span>
        <Segmented
          label="Theme"
          value={theme}
          onChange={setTheme}
          options={[
            { value: 'dark', label: 'Dark' },
            { value: 'light', label: 'Light' },
          ]}
        />
      </div>
      <button type="button" class="more-row" onClick={onChangePassword}>
        <KeyRound size={18} aria-hidden="true" />
        <span class="more-label">Change password</span>
      </button>
      <button type="button" class="more-row danger" onClick={onSignOut}>
        <LogOut size={18} aria-hidden="true" />
        <span class="more-label">Sign out</span>
      </button>
      <p class="more-foot muted">{version ? `Torvena ${version}` : ''}</p>
    </SidePanel>
  );
}
