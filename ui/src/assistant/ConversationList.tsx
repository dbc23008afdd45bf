// The side column of the assistant: a new chat, the section switch, and in
// Chat the inbox, the Activity log and the user's chats grouped by day.
import { Activity, Inbox, MoreHorizontal, Plus } from 'lucide-preact';
import type { AIConversationSummary } from '../core/api/ai';
import { Button, DropdownMenu, IconButton, Segmented, shortTime, dayLabel, Spinner } from '../kit';
import { classes } from '../kit/classes';
import { ACTIVITY } from '../core/chat/chatTypes';
import { chatRows, entryTime, waitingBadge } from './conversations';
import { RenameInput } from './RenameInput';
import type { AssistantSection } from './routes';

export const SECTION_LABELS: Record<AssistantSection, string> = { chat: 'Chat', memory: 'Memory', settings: 'Settings' };

const SECTION_LINES: Partial<Record<AssistantSection, string>> = {
  memory: 'What the assistant remembers: people, vehicles, notes and what you asked it to do.',
  settings: 'How the assistant is connected, and what it does by itself.',
};

/** undefined while loading; null when the recorder keeps no conversations. */
export type ConversationListState = AIConversationSummary[] | null | undefined;

export interface ConversationListProps {
  section: AssistantSection;
  sections: AssistantSection[];
  onSection: (section: AssistantSection) => void;
  list: ConversationListState;
  shown: string;
  /** The conversation being renamed in the list, if any. */
  renaming: string | null;
  onNew: () => void;
  onOpen: (key: string) => void;
  onRename: (id: string) => void;
  onRenamed: (id: string, title: string) => Promise<unknown>;
  onRenameDone: () => void;
  onDelete: (entry: AIConversationSummary) => void;
}

export function ConversationList(props: ConversationListProps) {
  const { section, sections, onSection, onNew } = props;
  return (
    <div class="conversation-list">
      <Button block icon={Plus} onClick={onNew}>
        New chat
      </Button>
      {sections.length > 1 && (
        <Segmented
          label="Part of the Assistant page"
          value={section}
          options={sections.map((value) => ({ value, label: SECTION_LABELS[value] }))}
          onChange={onSection}
        />
      )}
      {section === 'chat' ? <ChatEntries {...props} /> : <p class="conversation-note">{SECTION_LINES[section]}</p>}
    </div>
  );
}

function ChatEntries({ list, shown, renaming, onOpen, onRename, onRenamed, onRenameDone, onDelete }: ConversationListProps) {
  if (list === undefined) return <Spinner />;
  const inbox = list?.find((e) => e.kind === 'inbox');
  const rows = list ? chatRows(list) : [];
  const entry = (key: string, body: preact.ComponentChildren, extra?: preact.ComponentChildren) => (
    <div class={classes('conversation-row', shown === key && 'shown')}>
      <button type="button" class="conversation-open" aria-current={shown === key ? 'page' : undefined} onClick={() => onOpen(key)}>
        {body}
      </button>
      {extra}
    </div>
  );
  return (
    <nav aria-label="Conversations" class="conversation-nav">
      {list === null && (
        <p class="conversation-note">This recorder does not keep conversations. A chat lasts until you start a new one or leave it idle.</p>
      )}
      {inbox &&
        entry(
          inbox.id,
          <>
            <Inbox size={16} aria-hidden="true" />
            <span class="conversation-title">{inbox.title}</span>
            {(inbox.waiting ?? 0) > 0 && (
              <span class="count-badge emph" aria-label={`${inbox.waiting} waiting for you`}>
                {waitingBadge(inbox.waiting ?? 0)}
              </span>
            )}
          </>,
        )}
      {entry(
        ACTIVITY,
        <>
          <Activity size={16} aria-hidden="true" />
          <span class="conversation-title">Activity</span>
        </>,
      )}
      {list && rows.length === 0 && <p class="conversation-note">No chats yet. What you ask is kept here until you delete it.</p>}
      {rows.map(({ entry: chat, heading, today }) => {
        const title = chat.title ?? '';
        const waiting = chat.waiting ?? 0;
        return (
          <div key={chat.id}>
            {heading && <h3 class="conversation-group">{heading}</h3>}
            {renaming === chat.id ? (
              <RenameInput title={title} onSave={(next) => onRenamed(chat.id, next)} onDone={onRenameDone} />
            ) : (
              entry(
                chat.id,
                <>
                  <span class="conversation-title">{title}</span>
                  <span class="conversation-meta">
                    {waiting > 0 ? (
                      <span class="count-badge emph">{waiting}</span>
                    ) : chat.state === 'running' ? (
                      <Spinner />
                    ) : (
                      (today ? shortTime : dayLabel)(entryTime(chat))
                    )}
                  </span>
                </>,
                <DropdownMenu
                  trigger={(p) => <IconButton {...p} small icon={MoreHorizontal} label={`More for “${title}”`} />}
                  items={[
                    { label: 'Rename', onSelect: () => onRename(chat.id) },
                    { label: 'Delete', danger: true, onSelect: () => onDelete(chat) },
                  ]}
                />,
              )
            )}
          </div>
        );
      })}
    </nav>
  );
}
