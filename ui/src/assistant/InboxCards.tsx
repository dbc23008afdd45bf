// What the assistant waits on: a question to answer and an approval to give,
// with what a question is about.
import { useEffect, useRef, useState } from 'preact/hooks';
import { Download, MessageCircleQuestion, Trash2, Clock } from 'lucide-preact';
import { checkedAddress } from '../core/address';
import type { AssistantApproval, AssistantQuestion, QuestionAbout } from '../core/api/ai';
import { errorStatus } from '../core/errors';
import { useSnapshot } from '../core/snapshots';
import { useConsoleAccess, useConsoleCameras, useConsoleNavigation } from '../core/state';
import { formatBytes } from '../core/wasm/display';
import { Badge, Button, Meter, Notice, dateTimeLabel, useErrorToast } from '../kit';
import { useProfilePictureUrl } from './ProfilePicture';
import { approvalFacts, approvalKind, approvalOutcome, approvalQuestion, closedQuestionLine, downloaded, workingBadge } from './inboxTexts';

export const APPROVAL_POLL_MS = 2_000;

function ProfilePicture({ id, name }: { id: string; name?: string }) {
  const { url, unreadable } = useProfilePictureUrl(id);
  if (url === false) return <span class="muted small">Could not be loaded</span>;
  const title = name ? `A picture of ${name}` : 'A picture the assistant kept';
  return url ? <img class="about-picture" src={checkedAddress(url)} alt={title} title={title} onError={unreadable} /> : null;
}

function EventStill({ cameraId, atMs }: { cameraId: string; atMs: number }) {
  const src = useSnapshot(cameraId, { atMs, width: 320 });
  return src ? <img class="about-picture" src={checkedAddress(src)} alt="The camera's picture at the time of the event" /> : null;
}

export function AboutBlock({ about }: { about: QuestionAbout }) {
  const { can } = useConsoleAccess();
  const { camera } = useConsoleCameras();
  const { goAssistant, openPlayback } = useConsoleNavigation();
  const cam = camera(about.camera_id ?? (about.kind === 'camera' ? about.id : undefined));
  if (about.gone) {
    const thing = about.kind === 'profile' ? about.name || 'a profile' : about.kind === 'camera' ? about.name || 'a camera' : 'an event';
    return <p class="about">About {thing} that is no longer kept.</p>;
  }
  if (about.kind === 'profile') {
    const whom = about.profile_kind === 'vehicle' ? 'the vehicle' : 'the person';
    return (
      <div class="about">
        <div class="about-pictures">
          {about.picture_ids.map((id) => (
            <ProfilePicture key={id} id={id} name={about.name} />
          ))}
        </div>
        <p>
          About {whom} it calls “{about.name || 'unnamed'}”.{' '}
          {can('system.settings.write') && (
            <button type="button" class="link" onClick={() => goAssistant('memory')}>
              Open Memory
            </button>
          )}
        </p>
      </div>
    );
  }
  if (about.kind === 'event') {
    const at = Date.parse(about.at ?? '');
    const when = Number.isFinite(at) ? at : null;
    const name = about.name || cam?.name || 'a camera';
    return (
      <div class="about">
        {cam && when !== null && <EventStill cameraId={cam.id} atMs={when} />}
        <p>
          About an event at {name}
          {when !== null ? `, ${dateTimeLabel(about.at)}` : ''}.{' '}
          {cam && when !== null && (
            <button type="button" class="link" onClick={() => openPlayback(cam.id, when)}>
              Open the footage
            </button>
          )}
        </p>
      </div>
    );
  }
  return <p class="about">About {about.name || cam?.name || 'a camera'}.</p>;
}

export interface QuestionCardProps {
  question: AssistantQuestion;
  answering: boolean;
  busy: boolean;
  onAnswer: () => void;
  onChoice: (text: string) => void;
  onChange: (question: AssistantQuestion) => void;
}

export function QuestionCard({ question, answering, busy, onAnswer, onChoice, onChange }: QuestionCardProps) {
  const { api, session } = useConsoleAccess();
  const showError = useErrorToast();
  const [dismissing, setDismissing] = useState(false);
  const dismiss = async () => {
    setDismissing(true);
    try {
      onChange(await api.dismissAIQuestion(question.id));
    } catch (error) {
      showError(error);
    } finally {
      setDismissing(false);
    }
  };
  return (
    <section class="chat-card question">
      <header>
        <MessageCircleQuestion size={15} aria-hidden="true" /> <strong>The assistant asks</strong>{' '}
        <span class="muted small">{dateTimeLabel(question.asked_at)}</span>
      </header>
      <p>{question.text}</p>
      {question.about && <AboutBlock about={question.about} />}
      {question.state === 'open' ? (
        <div class="chat-card-actions">
          {question.choices.map((choice) => (
            <Button key={choice} small disabled={busy || dismissing} onClick={() => onChoice(choice)}>
              {choice}
            </Button>
          ))}
          <Button small variant={question.choices.length ? 'ghost' : 'default'} disabled={answering} onClick={onAnswer}>
            {answering ? 'Write your answer below' : question.choices.length ? 'Answer in your own words' : 'Answer'}
          </Button>
          <Button small variant="ghost" busy={dismissing} onClick={dismiss}>
            Dismiss
          </Button>
        </div>
      ) : (
        <p class="muted">{closedQuestionLine(question, session.username)}</p>
      )}
    </section>
  );
}

export interface ApprovalCardProps {
  approval: AssistantApproval;
  onChange: (approval: AssistantApproval) => void;
  onFinished?: () => void;
}

/** Asks for the approval every 2 s while it works; answers after the card went away are dropped. */
function useWorkingPoll(approval: AssistantApproval, onChange: ApprovalCardProps['onChange'], onFinished?: () => void) {
  const { api } = useConsoleAccess();
  const latest = useRef({ onChange, onFinished });
  latest.current = { onChange, onFinished };
  useEffect(() => {
    if (approval.state !== 'working') return;
    let live = true;
    const timer = setInterval(async () => {
      try {
        const next = await api.aiApproval(approval.id);
        if (!live) return;
        latest.current.onChange(next);
        if (next.state !== 'working') {
          live = false;
          clearInterval(timer);
          latest.current.onFinished?.();
        }
      } catch {
        // The next tick asks again.
      }
    }, APPROVAL_POLL_MS);
    return () => {
      live = false;
      clearInterval(timer);
    };
  }, [api, approval.id, approval.state]);
}

export function ApprovalCard({ approval, onChange, onFinished }: ApprovalCardProps) {
  const { api, can } = useConsoleAccess();
  const showError = useErrorToast();
  const [deciding, setDeciding] = useState(false);
  useWorkingPoll(approval, onChange, onFinished);
  const kind = approvalKind(approval);
  const mayDecide = can('system.settings.write');
  const Glyph = kind === 'install' ? Download : kind === 'removal' ? Trash2 : Clock;
  const expires = dateTimeLabel(approval.expires_at);
  const outcome = approvalOutcome(approval);
  const part = downloaded(approval);

  const decide = async (approve: boolean) => {
    setDeciding(true);
    try {
      onChange(await (approve ? api.approveAIApproval(approval.id) : api.declineAIApproval(approval.id)));
    } catch (error) {
      showError(error);
      const status = errorStatus(error);
      if (status === 409 || status === 410) {
        try {
          onChange(await api.aiApproval(approval.id));
        } catch {
          // The card keeps what it showed.
        }
      }
    } finally {
      setDeciding(false);
    }
  };

  return (
    <section class="chat-card approval">
      <header>
        <Glyph size={15} aria-hidden="true" /> <strong>The assistant asks for your approval</strong>{' '}
        <span class="muted small">{dateTimeLabel(approval.asked_at)}</span>
      </header>
      <p>
        <strong>{approvalQuestion(approval)}</strong>
      </p>
      {approval.reason && <p>{approval.reason}</p>}
      {approval.model.summary && <p class="muted">{approval.model.summary}</p>}
      <ul class="approval-facts">
        {approvalFacts(approval, formatBytes).map((line, i) => (
          <li key={i}>{line}</li>
        ))}
      </ul>
      {approval.state === 'pending' &&
        (mayDecide ? (
          <>
            <div class="chat-card-actions">
              <Button small variant="primary" disabled={deciding} onClick={() => decide(true)}>
                Approve
              </Button>
              <Button small disabled={deciding} onClick={() => decide(false)}>
                Decline
              </Button>
            </div>
            <p class="muted small">Nothing happens until you approve. Expires {expires}.</p>
          </>
        ) : (
          <p class="muted small">An administrator can approve this. Nothing happens until then. Expires {expires}.</p>
        ))}
      {approval.state === 'working' && (
        <div class="approval-working">
          <Badge tone="info">{workingBadge(approval)}</Badge>
          {approval.decided_by && <span class="muted small"> Approved by {approval.decided_by}</span>}
          {kind === 'install' && <Meter value={part ?? 0} label={`${approval.model.name ?? ''}: downloaded`} />}
        </div>
      )}
      {outcome && <Notice tone={outcome.tone}>{outcome.text}</Notice>}
    </section>
  );
}
