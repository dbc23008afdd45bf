// The chat's own shapes: threads, their items, messages and the parts of an answer.
import type { AssistantApproval, AssistantQuestion } from '../api/ai';

export interface ToolCall {
  id: string;
  name: string;
  /** "started" while it runs. */
  state?: string;
  failed?: boolean;
  summary?: string;
  /** Base64 JPEG texts sent with the step. */
  thumbnails?: string[];
  /** Ids of pictures kept with the conversation. */
  pictures?: string[];
}

export type MessagePart =
  | { kind: 'text'; text: string }
  | { kind: 'tool'; tool: ToolCall }
  | { kind: 'note'; text: string };

/** A picture of a user message: the data URL as sent, or the id of one kept on the recorder. */
export type ChatPictureRef = { src: string; id?: undefined } | { id: string; src?: undefined };

export interface ChatMessage {
  role: 'user' | 'assistant';
  text?: string;
  pictures?: ChatPictureRef[];
  questionId?: string;
  parts: MessagePart[];
  ended?: string;
  resumable?: boolean;
  note?: string;
  error?: string;
  cut?: boolean;
}

export type ChatItem =
  | { kind: 'message'; key: string; message: ChatMessage }
  | { kind: 'question'; key: string; question: AssistantQuestion }
  | { kind: 'approval'; key: string; approval: AssistantApproval };

export type ReadState = 'no' | 'reading' | 'done' | 'failed' | 'gone';

export interface ChatThread {
  key: string;
  sessionId: string | null;
  kind: 'chat' | 'inbox';
  items: ChatItem[];
  busy: boolean;
  answeringElsewhere: boolean;
  read: ReadState;
  readError: unknown;
  undelivered: boolean;
  /** Identity of the composer bound to the thread. */
  ui: string;
}

export interface ChatState {
  threads: Record<string, ChatThread>;
  current: string;
  off: string | null;
  turns: number;
}

export const NEW = 'new';
export const ACTIVITY = 'activity';
