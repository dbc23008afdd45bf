// One thread on screen: its log (pinned to the bottom while the user is near
// it), the cards that wait on the user, and the composer under it.
import { Bot, Inbox, MessageSquareOff, Power } from 'lucide-preact';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { useConsoleAccess, useConsoleNavigation } from '../core/state';
import { Button, EmptyState, ErrorNotice, Spinner, useBottomOnResize, useToast } from '../kit';
import { AssistantComposer } from './AssistantComposer';
import { AssistantMessage, UserMessage } from '../common/chat/AssistantMessage';
import { AssistantWelcome } from './AssistantWelcome';
import { PictureLoaderContext } from '../common/chat/chatContext';
import { chatStore, endsConversation, type ChatInput } from '../core/chat/chatStore';
import { NEW, type ChatItem, type ChatMessage, type ChatThread } from '../core/chat/chatTypes';
import { cutCodePoints } from './conversations';
import { ApprovalCard, QuestionCard } from './InboxCards';
import { messageText } from '../core/chat/toolLabels';

export const ELSEWHERE_POLL_MS = 2_000;
export const APPROVAL_REREAD_MS = 1_500;
const PIN_SLACK_PX = 40;

export interface AssistantChatProps {
  thread: ChatThread;
  kept: boolean;
  off: string | null;
  onNewChat: () => void;
}

/** The answered question's text as the composer shows it: 90 code points at most. */
export function answeringLabel(text: string): string {
  const points = Array.from(text);
  return points.length > 90 ? `${cutCodePoints(text, 89)}…` : text;
}

type Answering = { chosen: 'default' } | { chosen: 'none' } | { chosen: 'one'; id: string };

export function AssistantChat({ thread, kept, off, onNewChat }: AssistantChatProps) {
  const { api, can, session } = useConsoleAccess();
  const { goAssistant } = useConsoleNavigation();
  const toast = useToast();
  const key = thread.key;
  const inbox = thread.kind === 'inbox';
  const [answering, setAnswering] = useState<Answering>({ chosen: 'default' });
  const log = useRef<HTMLDivElement>(null);
  const pinned = useRef(true);

  const scrollDown = () => {
    const el = log.current;
    if (el) el.scrollTop = el.scrollHeight;
  };
  const pin = () => {
    pinned.current = true;
    scrollDown();
  };

  useEffect(() => {
    setAnswering({ chosen: 'default' });
    pin();
  }, [key]);
  useLayoutEffect(() => {
    if (pinned.current) scrollDown();
  }, [thread.items]);
  useBottomOnResize(log, () => pinned.current);

  // Someone else's answer is running: follow it until it ends.
  const following = thread.answeringElsewhere && !thread.busy;
  useEffect(() => {
    if (!following) return;
    const timer = setInterval(() => void chatStore.readConversation(api, key), ELSEWHERE_POLL_MS);
    return () => clearInterval(timer);
  }, [following, api, key]);

  const reread = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(reread.current), []);

  const loader = useMemo(() => (key === NEW ? null : (id: string) => api.aiConversationPicture(key, id)), [api, key]);

  const questions = thread.items.flatMap((i) => (i.kind === 'question' ? [i.question] : []));
  const answered =
    answering.chosen === 'one'
      ? questions.find((q) => q.id === answering.id)
      : answering.chosen === 'default' && inbox
        ? questions.filter((q) => q.state === 'open').at(-1)
        : undefined;

  const send = (input: ChatInput) => {
    pin();
    setAnswering({ chosen: 'default' });
    void chatStore.sendChat(api, key, input.questionId ? { ...input, answeredBy: session.username } : input);
  };

  const copy = async (text: string) => {
    try {
      await navigator.clipboard.writeText(text);
      toast('Copied');
    } catch {
      toast('The text could not be copied.', 'error');
    }
  };
  const copyAction = (message: ChatMessage) => {
    const text = message.role === 'user' ? (message.text ?? '') : messageText(message);
    return text ? (
      <Button small variant="ghost" onClick={() => void copy(text)}>
        Copy
      </Button>
    ) : null;
  };

  const messages = thread.items.filter((i): i is Extract<ChatItem, { kind: 'message' }> => i.kind === 'message');
  const last = messages.at(-1);
  const beforeLast = messages.at(-2);
  const mayRetry =
    kept && !inbox && thread.sessionId !== null && !thread.undelivered && beforeLast?.message.role === 'user' && !thread.busy;

  const draw = (item: ChatItem) => {
    if (item.kind === 'question')
      return (
        <QuestionCard
          key={item.key}
          question={item.question}
          answering={answered?.id === item.question.id}
          busy={thread.busy}
          onAnswer={() => setAnswering({ chosen: 'one', id: item.question.id })}
          onChoice={(text) => send({ text, questionId: item.question.id })}
          onChange={chatStore.updateQuestion}
        />
      );
    if (item.kind === 'approval')
      return (
        <ApprovalCard
          key={item.key}
          approval={item.approval}
          onChange={chatStore.updateApproval}
          onFinished={() => {
            clearTimeout(reread.current);
            reread.current = setTimeout(() => void chatStore.readConversation(api, key), APPROVAL_REREAD_MS);
          }}
        />
      );
    const { message } = item;
    if (message.role === 'user') return <UserMessage key={item.key} message={message} actions={copyAction(message)} />;
    const isLast = item.key === last?.key;
    return (
      <AssistantMessage
        key={item.key}
        message={message}
        live={thread.busy && isLast}
        after={!kept && endsConversation(message.ended, message.resumable) ? 'Your next message starts a new conversation.' : undefined}
        actions={
          <>
            {copyAction(message)}
            {isLast && mayRetry && (
              <Button
                small
                variant="ghost"
                onClick={() => {
                  pin();
                  void chatStore.sendChat(api, key, 'retry');
                }}
              >
                Retry
              </Button>
            )}
          </>
        }
      />
    );
  };

  const empty = thread.items.length === 0 && (key === NEW || thread.read === 'done');
  const writer = can('system.settings.write');

  return (
    <PictureLoaderContext.Provider value={loader}>
      <div
        ref={log}
        class="assistant-chat"
        aria-label="Chat with the assistant"
        onScroll={(e) => {
          const el = e.currentTarget;
          pinned.current = el.scrollHeight - el.scrollTop - el.clientHeight <= PIN_SLACK_PX;
        }}
      >
        {off ? (
          <EmptyState
            icon={Power}
            title="The assistant is off"
            action={writer ? <Button onClick={() => goAssistant('settings')}>Open Settings</Button> : undefined}
          >
            {writer ? 'Connect it and switch it on in Assistant, Settings.' : 'An administrator can switch it on in Assistant, Settings.'}
          </EmptyState>
        ) : (
          <>
            {thread.read === 'reading' && <Spinner />}
            {thread.read === 'failed' && (
              <ErrorNotice error={thread.readError} onRetry={() => void chatStore.readConversation(api, key)} />
            )}
            {thread.read === 'gone' && (
              <EmptyState icon={MessageSquareOff} title="This conversation is not on the recorder" action={<Button onClick={onNewChat}>New chat</Button>}>
                It was deleted, or it belongs to another user.
              </EmptyState>
            )}
            {empty &&
              (inbox ? (
                <EmptyState icon={Inbox} title="Nothing from the assistant yet">
                  When the assistant is working by itself and needs to know something only you can tell it, or wants your approval to install a
                  model, it writes here.
                </EmptyState>
              ) : (
                <AssistantWelcome onAsk={(text) => send({ text })} />
              ))}
          </>
        )}
        {thread.items.map(draw)}
        {following && (
          <p class="assistant-elsewhere">
            <Bot size={16} aria-hidden="true" />
            <Spinner /> The assistant is answering.
          </p>
        )}
      </div>
      <AssistantComposer
        key={thread.ui}
        thread={key}
        busy={thread.busy}
        placeholder={inbox ? (answered ? 'Write your answer' : 'Write to the assistant') : 'Ask about a camera, a time, or an event'}
        answering={answered ? { text: answeringLabel(answered.text ?? ''), onClear: () => setAnswering({ chosen: 'none' }) } : null}
        onSend={(text, pictures) => send({ text, pictures, questionId: answered?.id })}
        onStop={() => chatStore.stopChat(api, key)}
      />
    </PictureLoaderContext.Provider>
  );
}
