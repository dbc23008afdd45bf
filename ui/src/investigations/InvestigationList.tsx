// The list of investigations: the page-wide filter, those needing review
// first, and a row per investigation that opens it.
import { useState } from 'preact/hooks';
import type { Case } from '../core/api';
import { useLoader, useNow } from '../core/loaders';
import { useConsoleAccess, useConsoleCameras } from '../core/state';
import { formatBytes } from '../core/wasm';
import { Badge, Button, EmptyState, ErrorNotice, Segmented, Spinner, useMediaQuery, usePhoneLayout, whenLabel } from '../kit';
import { camerasText, shownCases, stateBadge, type CaseFilter } from './listRows';
import { NewInvestigationDialog } from './NewInvestigationDialog';
import { openInvestigation } from '../core/investigations/openInvestigation';
import { actorLabel, needsReview, timeCoveredLabel, triageLabel } from '../core/investigations/texts';
import { useCaseReview } from './useCaseReview';

export const LIST_POLL_MS = 30_000;
const NARROW = '(max-width: 1099px)';

// One filter for the page's life: coming back to the list finds it as it was left.
let pageFilter: CaseFilter = 'open';

const INTRO = 'An investigation gathers clips, snapshots, events and notes about one incident, keeps its footage from being removed, and downloads as one ZIP. ';

const NOTHING: Record<Exclude<CaseFilter, 'all'>, [string, string]> = {
  review: ['Nothing needs review', 'An investigation that auto investigations opens waits here until someone confirms or dismisses it. Everything it has looked at is in Assistant, Activity.'],
  open: ['No open investigations', 'Every investigation has been closed. Closed ones keep their folder but no longer hold footage.'],
  closed: ['No closed investigations', 'Closing an investigation releases the footage it holds and keeps its folder.'],
};

export function InvestigationList() {
  const { api, can, session } = useConsoleAccess();
  const { camera } = useConsoleCameras();
  const now = useNow(60_000);
  // Both hooks run on every render: the window's width changes which of them decides.
  const narrowWindow = useMediaQuery(NARROW);
  const phone = usePhoneLayout();
  const narrow = narrowWindow || phone;
  const cases = useLoader(() => api.cases(), [api], LIST_POLL_MS);
  const review = useCaseReview(cases.reload);
  const [filter, setFilterState] = useState<CaseFilter>(pageFilter);
  const [creating, setCreating] = useState(false);
  const writer = can('case.write');
  const setFilter = (f: CaseFilter) => {
    pageFilter = f;
    setFilterState(f);
  };

  const all = cases.data;
  if (!all && cases.error != null) return <ErrorNotice error={cases.error} onRetry={cases.reload} />;
  const reviewCount = all?.filter(needsReview).length;
  const openCount = all?.filter((c) => c.state === 'open').length;
  const held = (all ?? []).reduce((sum, c) => sum + (c.held_bytes || 0), 0);
  const newButton = writer && (
    <Button variant="primary" onClick={() => setCreating(true)}>
      New investigation
    </Button>
  );

  let body;
  if (!all) body = <Spinner />;
  else if (all.length === 0)
    body = (
      <EmptyState title="No investigations yet" action={newButton}>
        {INTRO}
        {writer ? 'Start one here, or use Add to investigation on Playback, Search or Live.' : 'Your account can read investigations once an operator has started one.'}
      </EmptyState>
    );
  else {
    const rows = shownCases(all, filter);
    body =
      rows.length === 0 && filter !== 'all' ? (
        <EmptyState title={NOTHING[filter][0]} action={<Button onClick={() => setFilter('all')}>Show all</Button>}>
          {NOTHING[filter][1]}
        </EmptyState>
      ) : (
        <div class="table-scroll">
          <table class="table investigations-table">
            <thead>
              <tr>
                {['Investigation', 'Time covered', 'Cameras', 'Items', 'Footage held', 'Opened by', 'State'].map((h) => (
                  <th key={h}>{h}</th>
                ))}
              </tr>
            </thead>
            <tbody>
              {rows.map((c) => (
                <CaseRow key={c.id} c={c} me={session.username} now={now} writer={writer} review={review} name={(id) => camera(id)?.name} />
              ))}
            </tbody>
          </table>
        </div>
      );
  }

  return (
    <div class="investigations-list">
      <div class="investigations-bar">
        <Segmented
          label="Which investigations to list"
          value={filter}
          onChange={setFilter}
          options={[
            { value: 'review', label: <>Needs review{reviewCount !== undefined && <> <span class={reviewCount > 0 ? 'count-badge warn' : 'count-badge'}>{reviewCount}</span></>}</> },
            { value: 'open', label: openCount !== undefined ? `Open ${openCount}` : 'Open' },
            { value: 'closed', label: 'Closed' },
            { value: 'all', label: 'All' },
          ]}
        />
        {held > 0 && !narrow && <span class="muted">Open investigations hold {formatBytes(held)} of footage in all</span>}
        {newButton}
      </div>
      {body}
      {review.dialog}
      {creating && <NewInvestigationDialog onClose={() => setCreating(false)} />}
    </div>
  );
}

interface RowProps {
  c: Case;
  me: string;
  now: number;
  writer: boolean;
  review: ReturnType<typeof useCaseReview>;
  name: (id: string) => string | undefined;
}

function CaseRow({ c, me, now, writer, review, name }: RowProps) {
  const triage = c.origin === 'auto' ? triageLabel(c) : '';
  const start = c.window_start ? Date.parse(c.window_start) : NaN;
  const end = c.window_end ? Date.parse(c.window_end) : NaN;
  const covered = timeCoveredLabel(start, end) || 'Not set';
  const held = c.state === 'closed' ? 'None (closed)' : c.held_bytes > 0 ? formatBytes(c.held_bytes) : 'None';
  const opener = c.origin === 'auto' ? 'Auto investigations' : actorLabel(c.opened_by, me);
  const badge = stateBadge(c);
  const created = Date.parse(c.created_at);
  const stop = (e: Event) => e.stopPropagation();
  return (
    <tr class="clickable" onClick={() => openInvestigation(c.id)}>
      <td>
        <button type="button" class="link">
          {c.title}
        </button>
        {triage && <div class="muted">{triage}</div>}
        {c.summary && <div class="muted snippet">{c.summary}</div>}
        {writer && needsReview(c) && (
          <div class="row-actions" onClick={stop}>
            <Button small aria-label={`Confirm ${c.title}`} busy={review.busy === c.id} onClick={() => void review.confirm(c)}>
              Confirm
            </Button>
            <Button small aria-label={`Dismiss ${c.title}`} disabled={review.busy === c.id} onClick={() => review.dismiss(c)}>
              Dismiss
            </Button>
          </div>
        )}
      </td>
      <td>{covered}</td>
      <td>{camerasText(c.camera_ids, name)}</td>
      <td>{c.item_count}</td>
      <td>{held}</td>
      <td>
        {opener}
        {Number.isFinite(created) && ` · ${whenLabel(created, now)}`}
      </td>
      <td>
        <Badge tone={badge.tone} solid={badge.solid}>
          {badge.text}
        </Badge>
      </td>
    </tr>
  );
}
