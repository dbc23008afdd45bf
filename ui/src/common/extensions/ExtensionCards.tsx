// The extensions of one screen as cards, with the notices every list of
// them shares: a failed load, read-only users, the first load, none listed.
import { Puzzle } from 'lucide-preact';
import type { Extension } from '../../core/api/extensions';
import { useConsoleAccess } from '../../core/state';
import { EmptyState, ErrorNotice, Notice, Spinner } from '../../kit';
import { ExtensionCard } from './ExtensionCard';
import { sectionTitle } from './settings';
import type { useExtensionList } from './useExtensionList';
import './cards.css';

export interface ExtensionCardsProps {
  state: ReturnType<typeof useExtensionList>;
  /** The extensions this screen shows, out of the recorder's list. */
  shown: (ext: Extension) => boolean;
  /** Under a heading per section. */
  grouped?: boolean;
  empty: { title: string; text: string };
  /** After a card's change was answered. */
  onChange?: () => void;
  /** After a card asked for a reload. */
  onStale?: () => void;
}

/** The extensions grouped by section, in the order in which sections first occur. */
export function bySection(list: Extension[]): [string, Extension[]][] {
  const groups = new Map<string, Extension[]>();
  for (const ext of list) {
    const group = groups.get(ext.section);
    if (group) group.push(ext);
    else groups.set(ext.section, [ext]);
  }
  return [...groups];
}

export function ExtensionCards({ state, shown, grouped, empty, onChange, onStale }: ExtensionCardsProps) {
  const { can } = useConsoleAccess();
  const list = state.list?.filter(shown);
  const card = (ext: Extension) => (
    <ExtensionCard
      key={ext.id}
      ext={ext}
      onChange={(answer) => {
        state.change(answer);
        onChange?.();
      }}
      onStale={() => {
        state.stale(ext.id);
        onStale?.();
      }}
    />
  );
  return (
    <div class="ext-cards">
      {state.error != null && <ErrorNotice error={state.error} onRetry={state.reload} />}
      {list && list.length > 0 && !can('system.settings.write') && <Notice>Only an administrator can change these.</Notice>}
      {!list && state.error == null && <Spinner />}
      {list?.length === 0 && (
        <EmptyState icon={Puzzle} title={empty.title}>
          {empty.text}
        </EmptyState>
      )}
      {list &&
        (grouped
          ? bySection(list).map(([section, group]) => (
              <section key={section} class="ext-group" aria-label={sectionTitle(section)}>
                <h2 class="ext-group-title">{sectionTitle(section)}</h2>
                {group.map(card)}
              </section>
            ))
          : list.map(card))}
    </div>
  );
}
