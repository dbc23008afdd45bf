// The assistant section's screen: for now the chat of the current thread, its
// questions and approvals, and the composer; the conversation list comes later.
import { useEffect, useMemo, useState } from 'preact/hooks';
import { errorStatus } from '../core/errors';
import { useConsoleAccess, useConsoleNavigation } from '../core/state';
import { Notice } from '../kit';
import { ScreenFrame } from '../kit/ScreenFrame';
import type { SectionScreenProps } from '../shell/sections';
import { AssistantComposer } from './AssistantComposer';
import { AssistantMessage, UserMessage } from './AssistantMessage';
import { PictureLoaderContext } from './chatContext';
import { chatStore, threadOf, type ChatStoreState } from './chatStore';
import { NEW, type ChatItem } from './chatTypes';
import { ApprovalCard, QuestionCard } from './InboxCards';
import './assistant.css';

function useChatState(): ChatStoreState {
  const [state, setState] = useState(chatStore.snapshot);
  useEffect(() => {
    setState(chatStore.snapshot());
    return chatStore.subscribe(() => setState(chatStore.snapshot()));
  }, []);
  return state;
}

export function AssistantScreen({ label }: SectionScreenProps) {
  const { api } = useConsoleAccess();
  const { assistantAt, goAssistant } = useConsoleNavigation();
  const state = useChatState();
  const [answering, setAnswering] = useState<{ id: string; text: string } | null>(null);

  useEffect(() => {
    api.aiConversations().then(
      () => chatStore.setKept(true),
      (error) => chatStore.setKept(errorStatus(error) !== 404),
    );
  }, [api]);

  useEffect(() => {
    if (assistantAt.section !== 'chat') return;
    if (assistantAt.id) {
      chatStore.selectThread(assistantAt.id);
      void chatStore.readConversation(api, assistantAt.id);
    } else if (chatStore.snapshot().current !== NEW) chatStore.newChat();
  }, [api, assistantAt]);

  // A fresh chat that became a stored conversation gets its address.
  useEffect(() => {
    if (state.current !== NEW && state.current !== assistantAt.id) goAssistant('chat', state.current, true);
  }, [state.current]);

  const thread = threadOf(state, state.current);
  const key = thread.key;
  const loader = useMemo(() => (key === NEW ? null : (id: string) => api.aiConversationPicture(key, id)), [api, key]);
  const lastKey = thread.items.filter((i) => i.kind === 'message').at(-1)?.key;

  const draw = (item: ChatItem) => {
    if (item.kind === 'question')
      return (
        <QuestionCard
          key={item.key}
          question={item.question}
          answering={answering?.id === item.question.id}
          busy={thread.busy}
          onAnswer={() => setAnswering({ id: item.question.id, text: item.question.text ?? '' })}
          onChoice={(text) => void chatStore.sendChat(api, key, { text, questionId: item.question.id })}
          onChange={chatStore.updateQuestion}
        />
      );
    if (item.kind === 'approval') return <ApprovalCard key={item.key} approval={item.approval} onChange={chatStore.updateApproval} />;
    return item.message.role === 'user' ? (
      <UserMessage key={item.key} message={item.message} />
    ) : (
      <AssistantMessage key={item.key} message={item.message} live={thread.busy && item.key === lastKey} />
    );
  };

  return (
    <ScreenFrame section="assistant" label={label}>
      <PictureLoaderContext.Provider value={loader}>
        <div class="assistant-chat" aria-label="Chat with the assistant">
          {state.off && <Notice tone="warn">{state.off}</Notice>}
          {thread.read === 'gone' && <Notice tone="neutral">This conversation is no longer on the recorder.</Notice>}
          {thread.items.map(draw)}
        </div>
        <AssistantComposer
          key={thread.ui}
          thread={key}
          busy={thread.busy}
          placeholder="Ask the assistant"
          answering={answering && { text: answering.text, onClear: () => setAnswering(null) }}
          onSend={(text, pictures) => {
            const questionId = answering?.id;
            setAnswering(null);
            void chatStore.sendChat(api, key, { text, pictures, questionId });
          }}
          onStop={() => chatStore.stopChat(api, key)}
        />
      </PictureLoaderContext.Provider>
    </ScreenFrame>
  );
}
