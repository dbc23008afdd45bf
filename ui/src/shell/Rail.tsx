// The desktop navigation rail: the sections in their groups and the alerts button.
import type { Section } from '../core/state';
import { classes } from '../kit/classes';
import { BrandMark } from '../kit/BrandMark';
import { countText, navItems, sectionEntry, type SectionEntry } from './sections';

export interface RailProps {
  route: Section;
  go: (section: Section) => void;
  limited: boolean;
  unread: number;
  assistantWaiting: number;
  alertsOpen: boolean;
  onToggleAlerts: () => void;
}

function RailButton({
  entry,
  name,
  tip,
  current,
  pressed,
  count,
  onClick,
}: {
  entry: SectionEntry;
  name: string;
  tip: string;
  current: boolean;
  pressed?: boolean;
  count: number;
  onClick: () => void;
}) {
  const Glyph = entry.icon;
  return (
    <button
      type="button"
      class={classes('icon-btn', 'rail-item', current && 'on')}
      aria-label={name}
      aria-current={current ? 'page' : undefined}
      aria-pressed={pressed}
      data-tip={tip}
      data-tip-side="right"
      onClick={onClick}
    >
      <Glyph size={18} aria-hidden="true" />
      {count > 0 && <span class="count-badge danger">{countText(count)}</span>}
    </button>
  );
}

export function Rail({ route, go, limited, unread, assistantWaiting, alertsOpen, onToggleAlerts }: RailProps) {
  const item = (entry: SectionEntry) => {
    const { id: section, label } = entry;
    const key = entry.keys[0];
    const waiting = section === 'assistant' ? assistantWaiting : 0;
    return (
      <RailButton
        key={section}
        entry={entry}
        name={waiting > 0 ? `${label}, ${waiting} waiting for you` : label}
        tip={key ? `${label}  ${key}` : label}
        current={route === section}
        count={waiting}
        onClick={() => go(section)}
      />
    );
  };
  return (
    <nav class="rail" aria-label="Sections">
      <span class="rail-brand">
        <BrandMark />
      </span>
      {navItems(0, limited).map(item)}
      <hr class="rail-rule" />
      {navItems(1, limited).map(item)}
      <span class="rail-spacer" />
      <RailButton
        entry={sectionEntry('alerts')}
        name={unread > 0 ? `Alerts, ${unread} unread` : 'Alerts'}
        tip="Alerts  S"
        current={route === 'alerts'}
        pressed={alertsOpen}
        count={unread}
        onClick={onToggleAlerts}
      />
      {navItems(2, limited).map(item)}
    </nav>
  );
}
