// The investigation's assistant pane: the conversation, starter questions,
// refusals, and a composer that sends one message at a time.
import { useEffect, useLayoutEffect, useRef, useState, useSyncExternalStore } from 'preact/compat';
import { AssistantMessage, UserMessage } from '../common/chat/AssistantMessage';
import { useConsoleAccess, useConsoleNavigation } from '../core/state';
import { Button, EmptyState, ErrorNotice, LimitedText, Notice, Spinner, useBottomOnResize } from '../kit';
import { useLatestToken } from '../core/latest';
import { caseChatStore } from './caseChatStore';
import type { Locked } from './pageRules';

export const COMPOSER_LIMIT = 8_000;
const COMPOSER_MAX_PX = 140;
const FOLLOW_PX = 40;

const STARTERS = ['Find this person on the other cameras', 'What happened in this time window?', 'Write a summary of the folder'];

export function InvestigationChat({ caseId, locked }: { caseId: string; locked: Locked }) {
  const { api, session } = useConsoleAccess();
  const { goAssistant } = useConsoleNavigation();
  const state = useSyncExternalStore(caseChatStore.subscribe, () => caseChatStore.conversation(caseId));
  const [text, setText] = useState('');
  // Dropped by every keystroke: a message refused after the user typed again does not come back.
  const typing = useLatestToken();
  const log = useRef<HTMLDivElement>(null);
  const following = useRef(true);
  const area = useRef<HTMLTextAreaElement | HTMLInputElement>(null);
  const ready = state.loaded && state.loadError == null;

  useEffect(() => void caseChatStore.loadCaseConversation(api, caseId), [api, caseId]);

  useLayoutEffect(() => {
    const el = log.current;
    if (el && following.current) el.scrollTop = el.scrollHeight;
  }, [state.messages, state.refused]);
  useBottomOnResize(log, () => following.current);

  useLayoutEffect(() => {
    const el = area.current;
    if (!el) return;
    el.style.height = 'auto';
    el.style.height = `${Math.min(el.scrollHeight, COMPOSER_MAX_PX)}px`;
  }, [text]);

  const send = async (raw: string) => {
    const message = raw.trim();
    if (message === '' || state.busy || locked !== null || !ready) return;
    setText('');
    following.current = true;
    const untouched = typing.take();
    const kept = await caseChatStore.sendCaseMessage(api, caseId, message);
    // A refused message comes back to the composer unless something was typed since.
    if (!kept && untouched()) setText(message);
  };

  const onScroll = () => {
    const el = log.current;
    if (el) following.current = el.scrollHeight - el.scrollTop - el.clientHeight < FOLLOW_PX;
  };

  const empty = ready && state.messages.length === 0 && state.refused === null;
  const last = state.messages.length - 1;
  return (
    <div class="investigation-chat">
      <div class="investigation-chat-log" ref={log} onScroll={onScroll} aria-live="polite">
        {!state.loaded ? (
          <Spinner />
        ) : state.loadError != null ? (
          <ErrorNotice error={state.loadError} onRetry={() => void caseChatStore.loadCaseConversation(api, caseId)} />
        ) : empty && locked !== null ? (
          <EmptyState title="No conversation">Nothing was asked in this investigation.</EmptyState>
        ) : empty ? (
          <EmptyState title="Ask the assistant to look">
            <div class="chat-starters">
              {STARTERS.map((s) => (
                <Button key={s} small onClick={() => void send(s)}>
                  {s}
                </Button>
              ))}
            </div>
            <p class="small muted">
              It can search events and footage, and add clips, snapshots and notes to this folder. It can also look at a camera live, move
              it, switch its light, sound its siren and say a short sentence through its loudspeaker; each of those is logged. It cannot
              remove anything.
            </p>
          </EmptyState>
        ) : (
          state.messages.map((m, i) =>
            m.role === 'user' ? (
              <UserMessage key={i} message={m} />
            ) : (
              <AssistantMessage key={i} message={m} live={i === last && state.busy} />
            ),
          )
        )}
        {state.refused !== null && (
          <Notice tone="warn">
            {state.refused}
            {session.is_admin && (
              <>
                {' '}
                <button type="button" class="link" onClick={() => goAssistant('settings')}>
                  Open Assistant, Settings
                </button>
              </>
            )}
          </Notice>
        )}
      </div>
      {locked === 'read-only' ? (
        <p class="muted small">Your account can read investigations but not change them. Asking the assistant here is for operators.</p>
      ) : locked === 'closed' ? (
        <p class="muted small">This investigation is closed. Reopen it to ask the assistant.</p>
      ) : (
        <div class="investigation-composer">
          <LimitedText
            multiline
            class="input"
            fieldRef={area}
            rows={1}
            aria-label="Message to the assistant about this investigation"
            limit={COMPOSER_LIMIT}
            disabled={!ready}
            placeholder={
              ready ? 'Ask it to find or add something' : state.loadError != null ? 'The conversation could not be loaded' : 'Loading the conversation'
            }
            value={text}
            onChange={(next) => {
              typing.drop();
              setText(next);
            }}
            onKeyDown={(e) => {
              if (e.key === 'Enter' && !e.shiftKey && !e.isComposing) {
                e.preventDefault();
                void send(text);
              }
            }}
          />
          {state.busy ? (
            <Button onClick={() => void caseChatStore.stopCaseAnswer(api, caseId)}>Stop</Button>
          ) : (
            <Button variant="primary" disabled={!ready || text.trim() === ''} onClick={() => void send(text)}>
              Send
            </Button>
          )}
        </div>
      )}
    </div>
  );
}
