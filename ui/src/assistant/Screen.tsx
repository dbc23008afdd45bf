// The assistant section: the conversation list beside the shown thread (or the
// Activity log), the title bar with rename and delete, and the section switch.
import { Menu, Pencil, Trash2 } from 'lucide-preact';
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import type { AIConversationSummary } from '../core/api/ai';
import { errorStatus } from '../core/errors';
import { useConsole } from '../core/state';
import { ConfirmDialog, IconButton, useErrorToast, useToast } from '../kit';
import { ScreenFrame } from '../kit/ScreenFrame';
import type { SectionScreenProps } from '../shell/sections';
import { AssistantActivity } from './AssistantActivity';
import { AssistantChat } from './AssistantChat';
import { chatStore, threadOf, type ChatStoreState } from '../core/chat/chatStore';
import { ACTIVITY, NEW, type ChatThread } from '../core/chat/chatTypes';
import { MemoryPanel } from './MemoryPanel';
import { ConversationList, SECTION_LABELS, type ConversationListState } from './ConversationList';
import { cutCodePoints } from './conversations';
import { RenameInput } from './RenameInput';
import type { AssistantSection } from './routes';
import { AssistantSettings } from './settings/AssistantSettings';
import './assistant.css';

export const LIST_POLL_MS = 30_000;
export const TURN_RELOAD_MS = 3_000;

function useChatState(): ChatStoreState {
  const [state, setState] = useState(chatStore.snapshot);
  useEffect(() => {
    setState(chatStore.snapshot());
    return chatStore.subscribe(() => setState(chatStore.snapshot()));
  }, []);
  return state;
}

/** Which parts of the page a user may open. */
export function allowedSections(can: (permission: string) => boolean, limited: boolean): AssistantSection[] {
  const writer = can('system.settings.write');
  const out: AssistantSection[] = ['chat'];
  if (writer) out.push('memory');
  if ((writer || can('system.settings.read')) && !limited) out.push('settings');
  return out;
}

/** What the title bar says for a thread with no title of its own. */
export function threadTitle(entry: AIConversationSummary | undefined, thread: ChatThread): string {
  if (entry?.title) return entry.title;
  if (thread.kind === 'inbox') return 'Assistant inbox';
  const first = thread.items.find((i) => i.kind === 'message' && i.message.role === 'user' && i.message.text);
  const text = first?.kind === 'message' ? first.message.text : undefined;
  return text ? cutCodePoints(text, 60) : 'New chat';
}

/** The conversation list: 404 means none are kept; a failed first load is an empty list, later ones keep the last. */
function useConversationList(api: ReturnType<typeof useConsole>['api']) {
  const [list, setList] = useState<ConversationListState>(undefined);
  const loaded = useRef(false);
  const reload = useCallback(async () => {
    try {
      const answer = await api.aiConversations();
      loaded.current = true;
      setList(answer);
    } catch (error) {
      if (errorStatus(error) === 404) {
        loaded.current = true;
        setList(null);
      } else if (!loaded.current) {
        loaded.current = true;
        setList([]);
      }
    }
  }, [api]);
  useEffect(() => {
    void reload();
    const timer = setInterval(() => void reload(), LIST_POLL_MS);
    return () => clearInterval(timer);
  }, [reload]);
  return { list, reload };
}

export function AssistantScreen({ label }: SectionScreenProps) {
  const { api, can, limited, assistantAt, goAssistant, refreshAssistantWaiting } = useConsole();
  const toast = useToast();
  const showError = useErrorToast();
  const state = useChatState();
  const { list, reload } = useConversationList(api);
  const [drawer, setDrawer] = useState(false);
  const [renaming, setRenaming] = useState<{ id: string; where: 'list' | 'title' } | null>(null);
  const [deleting, setDeleting] = useState<AIConversationSummary | null>(null);

  const sections = allowedSections(can, limited);
  const section = sections.includes(assistantAt.section) ? assistantAt.section : 'chat';
  const kept = list !== null;
  const shownKey = assistantAt.id ?? state.current;
  const thread = threadOf(state, shownKey);
  const entry = list?.find((e) => e.id === shownKey);

  useEffect(() => {
    if (list !== undefined) chatStore.setKept(kept);
  }, [list, kept]);

  // Each finished turn may have changed titles, states and the inbox count;
  // the second reload catches what the recorder settles a moment later.
  useEffect(() => {
    if (state.turns === 0) return;
    void reload();
    refreshAssistantWaiting();
    const later = setTimeout(() => void reload(), TURN_RELOAD_MS);
    return () => clearTimeout(later);
  }, [state.turns]);

  useEffect(() => {
    if (section !== 'chat' || assistantAt.id === ACTIVITY) return;
    if (assistantAt.id) chatStore.selectThread(assistantAt.id);
    else if (kept && list !== undefined && chatStore.snapshot().current !== NEW) goAssistant('chat', chatStore.snapshot().current, true);
  }, [section, assistantAt, kept, list === undefined]);

  // A fresh chat that became a stored conversation gets its address, and so
  // does a shown conversation the recorder answered under another id.
  const shownCurrent = useRef(state.current);
  useEffect(() => {
    const was = shownCurrent.current;
    shownCurrent.current = state.current;
    if (section !== 'chat' || state.current === NEW || !kept) return;
    if (assistantAt.id === null || (assistantAt.id === was && was !== state.current)) goAssistant('chat', state.current, true);
  }, [state.current]);

  useEffect(() => {
    if (section === 'chat' && shownKey !== NEW && shownKey !== ACTIVITY) void chatStore.readConversation(api, shownKey);
  }, [section, shownKey, api]);

  useEffect(() => {
    if (section !== 'chat' || !entry) return;
    const running = entry.state === 'running' && !thread.busy && !thread.answeringElsewhere;
    if (running || entry.kind === 'inbox') void chatStore.readConversation(api, shownKey);
  }, [list]);

  const open = (key: string) => {
    setDrawer(false);
    setRenaming(null);
    goAssistant('chat', key);
  };
  const newChat = () => {
    setDrawer(false);
    setRenaming(null);
    chatStore.newChat();
    goAssistant('chat');
  };
  const switchSection = (next: AssistantSection) => {
    setDrawer(false);
    chatStore.clearOff();
    const current = chatStore.snapshot().current;
    goAssistant(next, next === 'chat' && current !== NEW ? current : null);
  };
  const rename = async (id: string, title: string) => {
    try {
      await api.renameAIConversation(id, title);
    } catch (error) {
      showError(error);
    }
    void reload();
  };
  const remove = async (victim: AIConversationSummary) => {
    await api.deleteAIConversation(victim.id);
    chatStore.forgetConversation(victim.id);
    if (victim.id === shownKey) goAssistant('chat', null, true);
    toast('Chat deleted');
    void reload();
    refreshAssistantWaiting();
  };

  const title =
    section !== 'chat' ? SECTION_LABELS[section] : shownKey === ACTIVITY ? 'Activity' : threadTitle(entry, thread);
  const chatEntry = section === 'chat' && entry && entry.kind !== 'inbox' ? entry : undefined;

  return (
    <ScreenFrame section="assistant" label={label}>
      <div class="assistant-screen">
        {drawer && <div class="assistant-scrim" onClick={() => setDrawer(false)} />}
        <aside class={drawer ? 'assistant-side open' : 'assistant-side'}>
          <ConversationList
            section={section}
            sections={sections}
            onSection={switchSection}
            list={list}
            shown={shownKey}
            renaming={renaming?.where === 'list' ? renaming.id : null}
            onNew={newChat}
            onOpen={open}
            onRename={(id) => setRenaming({ id, where: 'list' })}
            onRenamed={rename}
            onRenameDone={() => setRenaming(null)}
            onDelete={setDeleting}
          />
        </aside>
        <div class="assistant-main">
          <header class="assistant-title">
            <IconButton class="assistant-drawer-button" icon={Menu} label="Chats, Memory and Settings" onClick={() => setDrawer(true)} />
            {chatEntry && renaming?.where === 'title' && renaming.id === chatEntry.id ? (
              <RenameInput title={chatEntry.title ?? ''} onSave={(next) => rename(chatEntry.id, next)} onDone={() => setRenaming(null)} />
            ) : (
              <h1 title={title}>{title}</h1>
            )}
            {chatEntry && (
              <>
                <IconButton icon={Pencil} label="Rename this chat" onClick={() => setRenaming({ id: chatEntry.id, where: 'title' })} />
                <IconButton icon={Trash2} label="Delete this chat" onClick={() => setDeleting(chatEntry)} />
              </>
            )}
          </header>
          {section === 'chat' &&
            (shownKey === ACTIVITY ? (
              <AssistantActivity />
            ) : (
              <AssistantChat thread={thread} kept={kept} off={shownKey === NEW ? state.off : null} onNewChat={newChat} />
            ))}
          {section === 'memory' && <MemoryPanel />}
          {section === 'settings' && <AssistantSettings onChange={() => chatStore.clearOff()} />}
        </div>
      </div>
      {deleting && (
        <ConfirmDialog
          danger
          title={`Delete “${deleting.title ?? ''}”?`}
          confirm="Delete chat"
          onConfirm={() => remove(deleting)}
          onClose={() => setDeleting(null)}
        >
          The conversation and the pictures kept with it are deleted from this recorder. What the assistant did during it stays in the audit log.
          This cannot be undone.
        </ConfirmDialog>
      )}
    </ScreenFrame>
  );
}
