// The assistant: its connections and voice, chat, inbox and activity, and Memory.
import { answer, bool, count, filled, id, isObject, list, listOr, num, or, record, text, type Reader } from './decode';
import { p, query, type Body, type Requests } from './request';

export type OnEvent = (value: unknown) => void;

export interface AIConnection {
  id: string;
  provider?: string;
  name?: string;
  /** The last four characters of its API key: all the console ever shows of it. */
  key_last4?: string;
  /** The provider runs on the local network. */
  local?: boolean;
  default_model?: string;
}

export interface AIProvider {
  id: string;
  name?: string;
  /** A help text. */
  hint?: string;
  /** It needs an address, such as a server on the local network. */
  needs_address?: boolean;
  address_example?: string;
  key_optional?: boolean;
}

export interface AIModelChoice {
  id: string;
  display_name?: string;
}

/** The assistant's voice: `service` "elevenlabs", anything else is the built-in voice. */
export interface AIVoice {
  service?: string;
  key_last4?: string;
  voice_id?: string;
  voice_name?: string;
}

export interface AIVoiceChoice {
  id: string;
  name?: string;
  about?: string;
}

export interface AssistantApproval {
  id: string;
  /** "pending", "working", "done", "failed", "declined" or "expired". */
  state?: string;
  /** "install_model", "set_retention"; anything else removes a model. */
  action?: string;
  asked_at?: string;
  expires_at?: string;
  reason?: string;
  detail?: string;
  decided_by?: string;
  total_bytes?: number;
  done_bytes?: number;
  model: {
    name?: string;
    summary?: string;
    size_bytes?: number;
    source_host?: string;
    also: string[];
    effects: string[];
  };
}

export interface QuestionAbout {
  /** "profile", "camera" or "event". */
  kind?: string;
  gone?: boolean;
  name?: string;
  picture_ids: string[];
  /** "vehicle", or a person. */
  profile_kind?: string;
  camera_id?: string;
  at?: string;
  id?: string;
}

export interface AssistantQuestion {
  id: string;
  /** "open", "answered", "dismissed", "withdrawn" or "expired". */
  state?: string;
  text?: string;
  asked_at?: string;
  choices: string[];
  about?: QuestionAbout;
  answer?: string;
  answered_by?: string;
  closed_why?: string;
}

/** A stored part of an answer: one of a step, a note or text. */
export interface StoredPart {
  tool?: { id: string; name: string; [detail: string]: unknown };
  note?: string;
  text?: string;
}

export interface StoredMessage {
  turn?: number;
  role?: string;
  text?: string;
  /** Ids of pictures kept with the conversation. */
  pictures?: string[];
  question_id?: string;
  parts?: StoredPart[];
  ended?: string;
  cut?: boolean;
  error?: string;
}

export interface ConversationItem {
  kind?: string;
  at?: string;
  message?: StoredMessage;
  question?: AssistantQuestion;
  approval?: AssistantApproval;
}

export interface AIConversationSummary {
  id: string;
  kind?: string;
  title?: string;
  /** "running" while the recorder answers. */
  state?: string;
  waiting?: number;
  last_message_at?: string;
  created_at?: string;
}

export interface AIConversation extends AIConversationSummary {
  items: ConversationItem[];
}

export interface AIInbox {
  waiting?: number;
  questions?: AssistantQuestion[];
  approvals?: AssistantApproval[];
}

export interface CursorList<T> {
  items: T[];
  next_before: string | null;
}

export interface MemoryPicture {
  id: string;
  created_at?: string;
  /** People only: "ok" (face on file), "no_face", "pending", or empty. */
  face?: string;
}

export interface MemoryProfile {
  id: string;
  /** "person" or "vehicle". */
  kind?: string;
  name?: string;
  description?: string;
  notes?: string;
  plate?: string;
  owner_id?: string;
  owner_name?: string;
  /** "suggested" for a profile the assistant made by itself; anything else is confirmed. */
  trust: string;
  pictures: MemoryPicture[];
  faces: number;
  seen_count: number;
  seen_days: number;
  last_seen_at?: string;
  last_seen_camera_id?: string;
}

export interface MemoryInstruction {
  id: string;
  text?: string;
  /** "each_time", "hourly", "daily" or "once". */
  repeat?: string;
  profile_ids: string[];
  camera_ids: string[];
  due?: boolean;
  last_done_at?: string;
  last_note?: string;
}

export interface MemoryNote {
  id: string;
  text?: string;
  /** Empty or missing for the whole site. */
  camera_id?: string;
  /** "assistant" when the assistant learned it. */
  source?: string;
  written_by?: { kind?: string; name?: string; on_behalf_of?: string };
  updated_at?: string;
}

export interface AIMemory {
  notes: MemoryNote[];
  people: MemoryProfile[];
  vehicles: MemoryProfile[];
  instructions: MemoryInstruction[];
  face: { state: string; detail?: string };
}

const aiConnection = record<AIConnection>({ id, provider: text, name: text, key_last4: text, local: bool, default_model: text });
const aiProvider = record<AIProvider>({
  id,
  name: text,
  hint: text,
  needs_address: bool,
  address_example: text,
  key_optional: bool,
});
const aiModelChoice = record<AIModelChoice>({ id, display_name: text });
const aiVoice = record<AIVoice>({ service: text, key_last4: text, voice_id: text, voice_name: text });
const aiVoiceChoice = record<AIVoiceChoice>({ id, name: text, about: text });

const assistantApprovalRecord = record<AssistantApproval>({
  id,
  state: text,
  action: text,
  asked_at: text,
  expires_at: text,
  reason: text,
  detail: text,
  decided_by: text,
  total_bytes: num,
  done_bytes: num,
  model: filled(
    record<AssistantApproval['model']>({
      name: text,
      summary: text,
      size_bytes: num,
      source_host: text,
      also: listOr(text),
      effects: listOr(text),
    }),
  ),
});

const assistantQuestionRecord = record<AssistantQuestion>({
  id,
  state: text,
  text,
  asked_at: text,
  choices: listOr(text),
  about: record<QuestionAbout>({
    kind: text,
    gone: bool,
    name: text,
    picture_ids: listOr(text),
    profile_kind: text,
    camera_id: text,
    at: text,
    id: text,
  }),
  answer: text,
  answered_by: text,
  closed_why: text,
});

export const assistantApproval = answer(assistantApprovalRecord, 'an approval');
export const assistantQuestion = answer(assistantQuestionRecord, 'a question');

const toolStep: Reader<StoredPart['tool'] | undefined> = (x) =>
  isObject(x) && typeof x.id === 'string' && typeof x.name === 'string' ? (x as StoredPart['tool']) : undefined;

const storedMessage = record<StoredMessage>({
  turn: num,
  role: text,
  text,
  pictures: list(text),
  question_id: text,
  parts: list(record<StoredPart>({ tool: toolStep, note: text, text })),
  ended: text,
  cut: bool,
  error: text,
});

export const conversationItem = record<ConversationItem>({
  kind: text,
  at: text,
  message: storedMessage,
  question: assistantQuestionRecord,
  approval: assistantApprovalRecord,
});

const conversationSummaryFields = {
  id,
  kind: text,
  title: text,
  state: text,
  waiting: num,
  last_message_at: text,
  created_at: text,
};
const aiConversationSummary = record<AIConversationSummary>(conversationSummaryFields);
const aiConversation = record<AIConversation>({ ...conversationSummaryFields, items: listOr(conversationItem) });

const aiInbox = record<AIInbox>({ waiting: num, questions: list(assistantQuestionRecord), approvals: list(assistantApprovalRecord) });

const memoryPicture = record<MemoryPicture>({ id, created_at: text, face: text });

export const memoryProfileRecord = record<MemoryProfile>({
  id,
  kind: text,
  name: text,
  description: text,
  notes: text,
  plate: text,
  owner_id: text,
  owner_name: text,
  trust: or(text, 'confirmed'),
  pictures: listOr(memoryPicture),
  faces: count,
  seen_count: count,
  seen_days: count,
  last_seen_at: text,
  last_seen_camera_id: text,
});
export const memoryProfile = answer(memoryProfileRecord, 'a Memory profile');

const memoryInstructionRecord = record<MemoryInstruction>({
  id,
  text,
  repeat: text,
  profile_ids: listOr(text),
  camera_ids: listOr(text),
  due: bool,
  last_done_at: text,
  last_note: text,
});
export const memoryInstruction = answer(memoryInstructionRecord, 'a standing instruction');

const memoryNote = record<MemoryNote>({
  id,
  text,
  camera_id: text,
  source: text,
  written_by: record<NonNullable<MemoryNote['written_by']>>({ kind: text, name: text, on_behalf_of: text }),
  updated_at: text,
});

// Each list says what its profiles are, whether or not they say it themselves.
const profilesOf = (kind: string) => listOr((x) => {
  const profile = memoryProfileRecord(x);
  return profile && { kind, ...profile };
});

const aiMemory = record<AIMemory>({
  notes: listOr(memoryNote),
  people: profilesOf('person'),
  vehicles: profilesOf('vehicle'),
  instructions: listOr(memoryInstructionRecord),
  face: or(record<AIMemory['face']>({ state: or(text, 'not_installed'), detail: text }), { state: 'not_installed' }),
});

function cursorList<T>(read: Reader<T | undefined>, what: string) {
  return answer(
    (a): CursorList<T> => ({
      items: listOr(read)(isObject(a) ? a.items : undefined),
      next_before: isObject(a) && (typeof a.next_before === 'string' || num(a.next_before) !== undefined) ? String(a.next_before) : null,
    }),
    what,
  );
}

const activityEntry = record<{ id: string }>({ id });
const incidents = cursorList(activityEntry, 'incidents');
const decisions = cursorList(activityEntry, 'notification decisions');

export function aiApi({ backend, get, post, put, patch, del, list }: Requests) {
  return {
    // Connections and voice
    aiConnections: () => list('/v1/ai/connections', aiConnection, 'AI connections'),
    aiProviders: () => list('/v1/ai/providers', aiProvider, 'AI providers'),
    createAIConnection: (body: Body) => post('/v1/ai/connections', body),
    patchAIConnection: (connectionId: string, body: Body) => patch(p`/v1/ai/connections/${connectionId}`, body),
    deleteAIConnection: (connectionId: string) => del(p`/v1/ai/connections/${connectionId}`),
    aiModels: (connection: string) => list(p`/v1/ai/connections/${connection}/models`, aiModelChoice, 'AI models'),
    // No voice set up yet may come as nothing at all: that is the built-in voice.
    aiVoice: () => get('/v1/ai/voice', filled(aiVoice)),
    putAIVoice: (body: Body) => put('/v1/ai/voice/elevenlabs', body, filled(aiVoice)),
    deleteAIVoice: () => del('/v1/ai/voice/elevenlabs'),
    aiVoiceChoices: () => list('/v1/ai/voice/elevenlabs/voices', aiVoiceChoice, 'voices'),

    // Chat, inbox and activity
    aiChat: (body: Body, onEvent: OnEvent, signal?: AbortSignal | null) =>
      backend.stream(
        '/v1/ai/chat',
        body,
        (value) =>
          onEvent(isObject(value) && value.approval != null ? { ...value, approval: assistantApprovalRecord(value.approval) } : value),
        signal,
      ),
    aiConversations: () => list('/v1/ai/conversations', aiConversationSummary, 'conversations'),
    aiConversation: (id: string) => get(p`/v1/ai/conversations/${id}`, answer(aiConversation, 'a conversation')),
    renameAIConversation: (id: string, title: string) =>
      patch(p`/v1/ai/conversations/${id}`, { title }),
    deleteAIConversation: (id: string) => del(p`/v1/ai/conversations/${id}`),
    stopAIConversation: (id: string) => post(p`/v1/ai/conversations/${id}/stop`),
    aiConversationPicture: (id: string, picture: string) => backend.blob(p`/v1/ai/conversations/${id}/pictures/${picture}`),
    // An inbox answered with nothing has nothing waiting.
    aiInbox: () => get('/v1/ai/inbox', filled(aiInbox)),
    dismissAIQuestion: (question: string) => post(p`/v1/ai/inbox/questions/${question}/dismiss`, undefined, assistantQuestion),
    aiApproval: (approval: string) => get(p`/v1/ai/approvals/${approval}`, assistantApproval),
    approveAIApproval: (approval: string) => post(p`/v1/ai/approvals/${approval}/approve`, undefined, assistantApproval),
    declineAIApproval: (approval: string) => post(p`/v1/ai/approvals/${approval}/decline`, undefined, assistantApproval),
    incidents: (filter: Record<string, unknown> = {}) => get('/v1/ai/incidents' + query(filter), incidents),
    smartDecisions: (filter: Record<string, unknown> = {}) => get('/v1/ai/notification-decisions' + query(filter), decisions),

    // Memory
    aiMemory: () => get('/v1/ai/memory', answer(filled(aiMemory), 'Memory')),
    createAINote: (body: Body) => post('/v1/ai/memory/notes', body),
    patchAINote: (id: string, body: Body) => patch(p`/v1/ai/memory/notes/${id}`, body),
    deleteAINote: (id: string) => del(p`/v1/ai/memory/notes/${id}`),
    createAIProfile: (body: Body) => post('/v1/ai/memory/profiles', body, memoryProfile),
    patchAIProfile: (id: string, body: Body) => patch(p`/v1/ai/memory/profiles/${id}`, body, memoryProfile),
    deleteAIProfile: (id: string) =>
      del(p`/v1/ai/memory/profiles/${id}`, filled(record<{ deleted_instructions: string[] }>({ deleted_instructions: listOr(text) }))),
    /** Answers the new picture; its `face` says whether the face is on file. */
    uploadAIProfilePicture: async (id: string, file: Blob) =>
      filled(record<Partial<MemoryPicture>>({ id: text, created_at: text, face: text }))(
        await backend.upload(p`/v1/ai/memory/profiles/${id}/pictures`, file),
      ),
    /** `face` says whether the face is on file: "ok", "pending" until face recognition runs, or something else. */
    addAIProfilePictureFromEvent: (id: string, body: Body) =>
      post(p`/v1/ai/memory/profiles/${id}/pictures`, body, filled(record<{ id?: string; face?: string }>({ id: text, face: text }))),
    aiProfilePicture: (picture: string, width?: number) => backend.blob(p`/v1/ai/memory/pictures/${picture}` + query({ w: width })),
    deleteAIProfilePicture: (picture: string) => del(p`/v1/ai/memory/pictures/${picture}`),
    confirmAIProfile: (id: string) => post(p`/v1/ai/memory/profiles/${id}/confirm`, undefined, memoryProfile),
    mergeAIProfiles: (id: string, other: string) => post(p`/v1/ai/memory/profiles/${id}/merge`, { other_id: other }, memoryProfile),
    moveAIProfilePicture: (picture: string, profile: string) => post(p`/v1/ai/memory/pictures/${picture}/move`, { profile_id: profile }),
    createAIInstruction: (body: Body) => post('/v1/ai/memory/instructions', body, memoryInstruction),
    patchAIInstruction: (id: string, body: Body) => patch(p`/v1/ai/memory/instructions/${id}`, body, memoryInstruction),
    deleteAIInstruction: (id: string) => del(p`/v1/ai/memory/instructions/${id}`),
  };
}
