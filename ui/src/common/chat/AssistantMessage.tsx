// One message of the chat: the assistant's answer with its steps, notes,
// ending and error, or the user's text with the pictures they sent.
import type { ComponentChildren } from 'preact';
import { memo } from 'preact/compat';
import { Spinner, Notice } from '../../kit';
import { ChatPictures } from './ChatPictures';
import { ChatText } from './ChatText';
import { ToolLine, ToolSteps } from './ToolSteps';
import type { ChatMessage, MessagePart, ToolCall } from '../../core/chat/chatTypes';
import { endingText, isRunning } from '../../core/chat/toolLabels';
import './message.css';

type Group = { kind: 'tools'; tools: ToolCall[] } | Exclude<MessagePart, { kind: 'tool' }>;

/** Consecutive tool parts form one group; every text or note stands alone. */
export function groupParts(parts: MessagePart[]): Group[] {
  const groups: Group[] = [];
  for (const part of parts) {
    const last = groups[groups.length - 1];
    if (part.kind !== 'tool') groups.push(part);
    else if (last?.kind === 'tools') last.tools.push(part.tool);
    else groups.push({ kind: 'tools', tools: [part.tool] });
  }
  return groups;
}

const NEUTRAL_ERRORS = new Set(['Stopped.', 'Stopped. Send a message to continue.']);

export interface AssistantMessageProps {
  message: ChatMessage;
  live?: boolean;
  after?: string;
  actions?: ComponentChildren;
}

export const AssistantMessage = memo(function AssistantMessage({ message, live = false, after, actions }: AssistantMessageProps) {
  const ending = message.note || endingText(message.ended);
  const last = message.parts[message.parts.length - 1];
  const thinking = live && (!last || (last.kind === 'tool' && !isRunning(last.tool)));
  return (
    <div class="chat-message assistant">
      {groupParts(message.parts).map((group, i) => {
        if (group.kind === 'tools')
          return group.tools.length === 1 ? <ToolLine key={i} tool={group.tools[0]} /> : <ToolSteps key={i} tools={group.tools} />;
        if (group.kind === 'note')
          return (
            <p key={i} class="chat-note muted small">
              {group.text}
            </p>
          );
        return <ChatText key={i} text={group.text} />;
      })}
      {thinking && <Spinner />}
      {message.error && <Notice tone={NEUTRAL_ERRORS.has(message.error) ? 'neutral' : 'danger'}>{message.error}</Notice>}
      {ending && <Notice tone="warn">{after ? `${ending} ${after}` : ending}</Notice>}
      {message.cut && !message.error && !ending && <p class="muted small">This answer was stopped before it finished.</p>}
      {!live && actions && <div class="chat-actions">{actions}</div>}
    </div>
  );
});

export const UserMessage = memo(function UserMessage({ message, actions }: { message: ChatMessage; actions?: ComponentChildren }) {
  return (
    <div class="chat-message user">
      {!!message.pictures?.length && <ChatPictures pictures={message.pictures} label="A picture you sent" />}
      {message.text && <div class="bubble">{message.text}</div>}
      {actions && <div class="chat-actions">{actions}</div>}
    </div>
  );
});
