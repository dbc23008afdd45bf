// The search screen: one box for what the user is looking for, the events
// that match as a grid of cards (further back as the list is scrolled), and
// the matching stretches of footage under them.
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { SlidersHorizontal, X } from 'lucide-preact';
import { eventThing, matchesWhatSeen } from '../core/eventTexts';
import { ExportClipDialog, type ClipSource } from '../common/ExportClipDialog';
import type { ConsoleEvent } from '../core/wasm';
import { AddToInvestigationDialog } from '../common/investigations/AddToInvestigationDialog';
import type { PendingAddition } from '../core/investigations/addCaseItem';
import { useConsole } from '../core/state';
import { useLoader, useNow } from '../core/loaders';
import { Button, EmptyState, ErrorNotice, SidePanel, Spinner, usePhoneLayout } from '../kit';
import { StableEventCard } from './EventCard';
import { EventDetailsPanel } from './EventDetailsPanel';
import type { KeepTarget } from './eventDetails';
import { FootageResults } from './FootageResults';
import { KeepPictureDialog } from './KeepPictureDialog';
import { LoadMoreSentinel } from '../common/LoadMoreSentinel';
import type { QueryPart, QueryProfile } from './parseQuery';
import { countText, rangeOf, searchPlan } from './searchPlan';
import { SearchFilters, type FilterValues } from './SearchFilters';
import { useEventFeed } from '../common/useEventFeed';
import './search.css';

/** The query is read once typing pauses this long. */
export const QUERY_SETTLE_MS = 300;
const NOW_PERIOD_MS = 30_000;
const NO_PROFILES: QueryProfile[] = [];
const NOTHING_RELEASED: ReadonlySet<QueryPart> = new Set();

/**
 * Cards are laid out in blocks of this many, so a page added at the end never
 * lays out the blocks before it again; it divides evenly by every column
 * count up to 6, 8, 9, 10 and 12, so blocks meet without a gap.
 */
const GRID_BLOCK = 360;
const chunks = <T,>(list: readonly T[]): T[][] =>
  Array.from({ length: Math.ceil(list.length / GRID_BLOCK) }, (_, i) => list.slice(i * GRID_BLOCK, (i + 1) * GRID_BLOCK));

const toProfile = (p: { id?: unknown; name?: unknown }): QueryProfile => ({ id: String(p.id ?? ''), name: String(p.name ?? '') });

export function SearchScreen() {
  const { api, can, camera } = useConsole();
  const phone = usePhoneLayout();
  const now = useNow(NOW_PERIOD_MS);
  const [typed, setTyped] = useState('');
  const [query, setQuery] = useState('');
  const [released, setReleased] = useState<ReadonlySet<QueryPart>>(NOTHING_RELEASED);
  const [filters, setFilters] = useState<FilterValues>({ from: '', to: '', cameraId: '' });
  const [notes, setNotes] = useState<Record<string, string>>({});
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [keepTarget, setKeepTarget] = useState<KeepTarget | null>(null);
  const [exportSource, setExportSource] = useState<ClipSource | null>(null);
  const [addition, setAddition] = useState<PendingAddition | null>(null);
  const [sheetOpen, setSheetOpen] = useState(false);

  // Opening search is for typing, except on phones where the keyboard would cover the results.
  const box = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (!phone) box.current?.focus();
  }, []);

  useEffect(() => {
    const timer = setTimeout(() => setQuery(typed), QUERY_SETTLE_MS);
    return () => clearTimeout(timer);
  }, [typed]);

  // Known people and vehicles, for those who may see Memory; without them no name is recognised.
  const mayUseMemory = can('system.settings.write');
  const memory = useLoader(async () => {
    if (!mayUseMemory) return NO_PROFILES;
    const m = await api.aiMemory();
    return [...m.people, ...m.vehicles].map(toProfile);
  }, [api, mayUseMemory]);
  const profiles = (mayUseMemory && memory.data) || NO_PROFILES;

  const range = rangeOf(filters.from, filters.to);
  const plan = useMemo(() => searchPlan(query, profiles, released, range), [query, profiles, released, range.fromMs, range.toMs, range.inverted]);
  const feed = useEventFeed(filters.cameraId || null, plan.feed);
  const { what, words } = plan.parsed;
  const listed = useMemo(() => feed.events.filter((e) => matchesWhatSeen(e, what, words)), [feed.events, what, words]);
  const selected = selectedId ? (listed.find((e) => e.id === selectedId) ?? null) : null;
  useEffect(() => {
    if (selectedId && !selected) setSelectedId(null);
  }, [selectedId, selected]);

  // A failure takes the grid's place, so the count goes with it.
  const count = countText(listed.length, feed.more, feed.loading || feed.error != null, range.inverted);
  const filtersSet = filters.cameraId !== '' || filters.from !== '' || filters.to !== '';
  const anything = typed.trim() !== '' || filtersSet;
  const clear = () => {
    setTyped('');
    setQuery('');
    setReleased(NOTHING_RELEASED);
    setFilters({ from: '', to: '', cameraId: '' });
  };
  const exportEvent = (event: ConsoleEvent) => {
    const cam = camera(event.camera_id);
    // The recorder cuts an event's clip around the event itself; a removed camera has none.
    if (cam) setExportSource({ kind: 'event', cam, eventId: event.id, atMs: event.occurred_at_ms, label: eventThing(event) });
  };
  const addEvent = (event: ConsoleEvent) => setAddition({ kind: 'event', event, cam: camera(event.camera_id) });
  const toggleSelected = useCallback((id: string) => setSelectedId((s) => (s === id ? null : id)), []);
  const release = (part: QueryPart) => setReleased((r) => new Set([...r, part]));
  const changeFilters = (change: Partial<FilterValues>) => setFilters((f) => ({ ...f, ...change }));

  const filterFields = <SearchFilters {...filters} inverted={range.inverted} onChange={changeFilters} />;

  return (
    <section class="screen search-screen" aria-label="Search">
      <div class="search-top">
        <input
          type="search"
          class="input search-box"
          aria-label="Search"
          placeholder={phone ? 'A person, a vehicle, a plate' : 'Search: a person, a vehicle, a plate, or what happened'}
          ref={box}
          spellcheck={false}
          value={typed}
          onInput={(e) => {
            setTyped(e.currentTarget.value);
            setReleased(NOTHING_RELEASED);
          }}
        />
        {phone ? (
          <Button icon={SlidersHorizontal} aria-label={filtersSet ? 'Filters, some set' : 'Filters'} onClick={() => setSheetOpen(true)}>
            {filtersSet && <span class="dot info" aria-hidden="true" />}
          </Button>
        ) : (
          filterFields
        )}
        {anything && (
          <button type="button" class="link" onClick={clear}>
            Clear filters
          </button>
        )}
      </div>
      <div class="search-second">
        {plan.chips.map((chip) => (
          <button
            key={chip.part}
            type="button"
            class="chip on"
            title="Search for these words instead"
            onClick={() => release(chip.part)}
          >
            {chip.label}
            <X size={12} aria-hidden="true" />
          </button>
        ))}
        {plan.chips.length > 0 && words !== '' && <span class="search-words">and “{words}”</span>}
        <span class="search-count" aria-live="polite">
          {count}
        </span>
      </div>
      <div class="search-body">
        {feed.error ? (
          <ErrorNotice error={feed.error} onRetry={feed.reload} />
        ) : feed.loading ? (
          <Spinner />
        ) : listed.length === 0 && !feed.more ? (
          <EmptyState title="No events match">
            {anything ? 'Try a wider time range or fewer filters.' : 'Nothing has been detected yet.'}
          </EmptyState>
        ) : (
          <>
            {chunks(listed).map((chunk) => (
              <div class="event-grid" key={chunk[0].id}>
                {chunk.map((event) => (
                  <StableEventCard
                    key={event.id}
                    event={event}
                    cameraName={camera(event.camera_id)?.name ?? null}
                    now={now}
                    selected={event.id === selectedId}
                    note={plan.footageQuery ? notes[event.id] : undefined}
                    onSelect={toggleSelected}
                  />
                ))}
              </div>
            ))}
            {listed.length === 0 && feed.more && <p class="search-further">Looking further back…</p>}
          </>
        )}
        {!feed.error && !feed.loading && <LoadMoreSentinel feed={feed} />}
        {plan.showFootage && (
          <FootageResults
            q={plan.footageQuery}
            fromMs={range.fromMs}
            toMs={range.toMs}
            cameraId={filters.cameraId}
            kinds={plan.kinds}
            events={listed}
            onNotes={setNotes}
          />
        )}
      </div>
      {selected && (
        <EventDetailsPanel
          phone={phone}
          event={selected}
          now={now}
          onClose={() => setSelectedId(null)}
          onExport={exportEvent}
          onAdd={addEvent}
          onUse={mayUseMemory ? setKeepTarget : undefined}
        />
      )}
      {exportSource && <ExportClipDialog source={exportSource} onClose={() => setExportSource(null)} />}
      {addition && <AddToInvestigationDialog addition={addition} onClose={() => setAddition(null)} />}
      {keepTarget && <KeepPictureDialog target={keepTarget} onClose={() => setKeepTarget(null)} onDone={memory.reload} />}
      {phone && sheetOpen && (
        <SidePanel title="Filters" edge="bottom" onClose={() => setSheetOpen(false)}>
          {filterFields}
          <Button variant="primary" block onClick={() => setSheetOpen(false)}>
            Show {count}
          </Button>
        </SidePanel>
      )}
    </section>
  );
}
