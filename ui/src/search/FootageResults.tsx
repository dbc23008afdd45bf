// "Seen in footage": stretches of recordings the recorder's footage search
// matched, under the event grid. Stretches that a listed event already covers
// are not repeated; their descriptions go onto those events' cards.
import { useEffect, useMemo, useState } from 'preact/hooks';
import { useLatestToken } from '../core/latest';
import { useConsole, type CameraView } from '../core/state';
import { AddToInvestigationDialog } from '../common/investigations/AddToInvestigationDialog';
import type { ConsoleEvent } from '../core/wasm';
import { iso } from '../core/api/request';
import { Button, useErrorToast } from '../kit';
import { appendPage, FOOTAGE_PAGE, proposedClip, splitFootage, type FootageMatch } from './footageRules';
import { FootageRow } from './FootageRow';

export interface FootageResultsProps {
  q: string;
  fromMs: number | null;
  toMs: number | null;
  cameraId: string;
  kinds: readonly string[];
  events: readonly ConsoleEvent[];
  onNotes: (notes: Record<string, string>) => void;
}

interface Loaded {
  items: FootageMatch[];
  cursor: string;
}

const NOTHING: Loaded = { items: [], cursor: '' };

interface AddTarget {
  cam: CameraView;
  openMs: number;
  nowMs: number;
}

export function FootageResults({ q, fromMs, toMs, cameraId, kinds, events, onNotes }: FootageResultsProps) {
  const { api, can } = useConsole();
  const errorToast = useErrorToast();
  const [loaded, setLoaded] = useState<Loaded>(NOTHING);
  const [adding, setAdding] = useState<AddTarget | null>(null);
  const [busy, setBusy] = useState(false);
  // Dropped when the question changes: a page of the last question never lands on this one.
  const question = useLatestToken();
  const kindsKey = kinds.join('\n');

  const ask = (cursor: string) =>
    api.footageSearch({
      q,
      camera_id: cameraId,
      from: fromMs == null ? undefined : iso(fromMs),
      to: toMs == null ? undefined : iso(toMs),
      limit: FOOTAGE_PAGE,
      cursor,
      kind: [...kinds],
    });

  useEffect(() => {
    question.drop();
    const current = question.hold();
    setBusy(false);
    ask('').then(
      (answer) => {
        if (current()) setLoaded({ items: appendPage([], answer.items), cursor: answer.next_cursor ?? '' });
      },
      () => {
        // The event grid above stands on its own; the footage list just stays away.
        if (current()) setLoaded(NOTHING);
      },
    );
  }, [api, q, cameraId, fromMs, toMs, kindsKey]);

  const loadMore = async () => {
    if (busy || !loaded.cursor) return;
    const current = question.hold();
    setBusy(true);
    try {
      const answer = await ask(loaded.cursor);
      if (!current()) return;
      setLoaded((l) => ({ items: appendPage(l.items, answer.items), cursor: answer.next_cursor ?? '' }));
    } catch (error) {
      // The cursor stays, so "Load more" can be tried again.
      if (current()) errorToast(error);
    } finally {
      if (current()) setBusy(false);
    }
  };

  const split = useMemo(() => splitFootage(loaded.items, events), [loaded.items, events]);
  const notesKey = JSON.stringify(split.notes);
  useEffect(() => onNotes(split.notes), [notesKey]);

  const onAdd = can('case.write') ? (cam: CameraView, openMs: number) => setAdding({ cam, openMs, nowMs: Date.now() }) : undefined;

  // The dialog outlives its row, should a new page of results drop it.
  const dialog = adding && (
    <AddToInvestigationDialog
      addition={{ kind: 'clip', cam: adding.cam, ...proposedClip(adding.openMs, adding.nowMs) }}
      onClose={() => setAdding(null)}
    />
  );
  if (split.listed.length === 0 && !loaded.cursor) return dialog || null;
  return (
    <section class="footage-results" aria-label="Seen in footage">
      <h3 class="search-heading">Seen in footage</h3>
      <ul class="footage-list">
        {split.listed.map((item) => (
          <FootageRow key={item.segment_id} item={item} onAdd={onAdd} />
        ))}
      </ul>
      {loaded.cursor && (
        <div class="footage-more">
          <Button busy={busy} onClick={loadMore}>
            Load more
          </Button>
        </div>
      )}
      {dialog}
    </section>
  );
}
