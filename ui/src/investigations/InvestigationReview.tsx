// The strip above an investigation that auto investigations opened: whether
// it waits for review, why it was opened, and confirming or dismissing it.
import { useEffect, useState } from 'preact/hooks';
import type { Case, CaseIncident } from '../core/api';
import { useConsoleAccess } from '../core/state';
import { Button, dateTimeLabel } from '../kit';
import { incidentsOf, strongestReason } from './incidents';
import { actorLabel, needsReview, triageLabel } from '../core/investigations/texts';

export function reviewHeadline(c: Case, me: string): string {
  const when = dateTimeLabel(c.reviewed_at ?? c.closed_at);
  if (needsReview(c)) return 'Needs review.';
  if (c.review === 'confirmed') return c.reviewed_by ? `Confirmed by ${actorLabel(c.reviewed_by, me)}, ${when}.` : 'Confirmed.';
  if (c.review === 'dismissed') return c.reviewed_by ? `Dismissed by ${actorLabel(c.reviewed_by, me)}, ${when}.` : 'Dismissed.';
  if (c.review === 'expired') return `Nobody reviewed this in time, so the recorder closed it and released its footage, ${when}.`;
  return '';
}

export function openedLine(c: Case): string {
  const triage = triageLabel(c).replace(' · Scored', ', scored').replace(/^Scored/, 'scored');
  return ` Auto investigations opened this on ${dateTimeLabel(c.created_at)}${triage ? `: ${triage}.` : '.'}`;
}

interface Props {
  investigation: Case;
  busy: boolean;
  onConfirm: () => void;
  onDismiss: () => void;
}

export function InvestigationReview({ investigation: c, busy, onConfirm, onDismiss }: Props) {
  const { api, can, session } = useConsoleAccess();
  const [incidents, setIncidents] = useState<CaseIncident[]>([]);

  useEffect(() => {
    let live = true;
    void incidentsOf(api, c).then((found) => live && setIncidents(found));
    return () => {
      live = false;
    };
  }, [api, c.id, c.score]);

  const reason = strongestReason(incidents);
  const waiting = needsReview(c);
  return (
    <div class="investigation-review notice warn" role="status">
      <p>
        <strong>{reviewHeadline(c, session.username)}</strong>
        {openedLine(c)}
      </p>
      {reason && (
        <p>
          Why: {reason}
          {incidents.length > 1 && ` (${incidents.length} incidents went into it; this is the reason for the highest score.)`}
        </p>
      )}
      {waiting &&
        (can('case.write') ? (
          <div class="review-actions">
            <Button small variant="primary" busy={busy} onClick={onConfirm}>
              Confirm
            </Button>
            <Button small disabled={busy} onClick={onDismiss}>
              Dismiss
            </Button>
          </div>
        ) : (
          <p class="muted small">An operator can confirm or dismiss it.</p>
        ))}
    </div>
  );
}
