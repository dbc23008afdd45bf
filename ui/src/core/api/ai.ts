// The assistant: its connections and voice, chat, inbox and activity, and Memory.
import { fill, fillMember, isObject, items, p, query, type Body, type Done, type Requests } from './request';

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

export const assistantApproval = (a: unknown): AssistantApproval => {
  const out = fill<AssistantApproval>(a, {});
  out.model = fill<AssistantApproval['model']>(out.model, { also: [], effects: [] });
  return out;
};

export const assistantQuestion = (a: unknown): AssistantQuestion =>
  fillMember<AssistantQuestion>(fill(a, { choices: [] }), 'about', { picture_ids: [] });

export const conversationItem = (a: unknown): ConversationItem => {
  const out = fill<ConversationItem>(a, {});
  if (out.question != null) out.question = assistantQuestion(out.question);
  if (out.approval != null) out.approval = assistantApproval(out.approval);
  return out;
};

export const memoryProfile = (a: unknown): MemoryProfile =>
  fill<MemoryProfile>(a, { pictures: [], faces: 0, trust: 'confirmed', seen_count: 0, seen_days: 0 });

export const memoryInstruction = (a: unknown): MemoryInstruction => fill<MemoryInstruction>(a, { profile_ids: [], camera_ids: [] });

function cursorList<T>(answer: unknown): CursorList<T> {
  return {
    items: items<T>(answer),
    next_before: isObject(answer) && answer.next_before != null ? String(answer.next_before) : null,
  };
}

const listOf = (x: unknown): unknown[] => (Array.isArray(x) ? x : []);

export function aiApi({ backend, get, post, put, patch, del, list }: Requests) {
  return {
    // Connections and voice
    aiConnections: () => list<AIConnection>('/v1/ai/connections'),
    aiProviders: () => list<AIProvider>('/v1/ai/providers'),
    createAIConnection: (body: Body) => post<AIConnection>('/v1/ai/connections', body),
    patchAIConnection: (id: string, body: Body) => patch<AIConnection>(p`/v1/ai/connections/${id}`, body),
    deleteAIConnection: (id: string) => del(p`/v1/ai/connections/${id}`),
    aiModels: (connection: string) => list<AIModelChoice>(p`/v1/ai/connections/${connection}/models`),
    aiVoice: async () => fill<AIVoice>(await get('/v1/ai/voice'), {}),
    putAIVoice: (body: Body) => put<AIVoice>('/v1/ai/voice/elevenlabs', body),
    deleteAIVoice: () => del('/v1/ai/voice/elevenlabs'),
    aiVoiceChoices: () => list<AIVoiceChoice>('/v1/ai/voice/elevenlabs/voices'),

    // Chat, inbox and activity
    aiChat: (body: Body, onEvent: OnEvent, signal?: AbortSignal | null) =>
      backend.stream(
        '/v1/ai/chat',
        body,
        (value) => onEvent(isObject(value) && value.approval != null ? { ...value, approval: assistantApproval(value.approval) } : value),
        signal,
      ),
    aiConversations: () => list<AIConversationSummary>('/v1/ai/conversations'),
    aiConversation: async (id: string): Promise<AIConversation> => {
      const answer = fill<AIConversation>(await get(p`/v1/ai/conversations/${id}`), {});
      answer.items = items(answer).map(conversationItem);
      return answer;
    },
    renameAIConversation: (id: string, title: string) => patch<AIConversationSummary>(p`/v1/ai/conversations/${id}`, { title }),
    deleteAIConversation: (id: string) => del(p`/v1/ai/conversations/${id}`),
    stopAIConversation: (id: string) => post<Done>(p`/v1/ai/conversations/${id}/stop`),
    aiConversationPicture: (id: string, picture: string) => backend.blob(p`/v1/ai/conversations/${id}/pictures/${picture}`),
    aiInbox: () => get<AIInbox | null>('/v1/ai/inbox'),
    dismissAIQuestion: async (question: string) => assistantQuestion(await post(p`/v1/ai/inbox/questions/${question}/dismiss`)),
    aiApproval: async (approval: string) => assistantApproval(await get(p`/v1/ai/approvals/${approval}`)),
    approveAIApproval: async (approval: string) => assistantApproval(await post(p`/v1/ai/approvals/${approval}/approve`)),
    declineAIApproval: async (approval: string) => assistantApproval(await post(p`/v1/ai/approvals/${approval}/decline`)),
    incidents: async (filter: Record<string, unknown> = {}) =>
      cursorList<{ id: string }>(await get('/v1/ai/incidents' + query(filter))),
    smartDecisions: async (filter: Record<string, unknown> = {}) =>
      cursorList<{ id: string }>(await get('/v1/ai/notification-decisions' + query(filter))),

    // Memory
    aiMemory: async (): Promise<AIMemory> => {
      const a = await get('/v1/ai/memory');
      const m = isObject(a) ? a : {};
      return {
        notes: listOf(m.notes) as MemoryNote[],
        // Each list says what its profiles are, whether or not they say it themselves.
        people: listOf(m.people).map((x) => ({ kind: 'person', ...memoryProfile(x) })),
        vehicles: listOf(m.vehicles).map((x) => ({ kind: 'vehicle', ...memoryProfile(x) })),
        instructions: listOf(m.instructions).map(memoryInstruction),
        face: isObject(m.face) ? (m.face as AIMemory['face']) : { state: 'not_installed' },
      };
    },
    createAINote: (body: Body) => post<MemoryNote>('/v1/ai/memory/notes', body),
    patchAINote: (id: string, body: Body) => patch<MemoryNote>(p`/v1/ai/memory/notes/${id}`, body),
    deleteAINote: (id: string) => del(p`/v1/ai/memory/notes/${id}`),
    createAIProfile: async (body: Body) => memoryProfile(await post('/v1/ai/memory/profiles', body)),
    patchAIProfile: async (id: string, body: Body) => memoryProfile(await patch(p`/v1/ai/memory/profiles/${id}`, body)),
    deleteAIProfile: async (id: string) => {
      const a = await del<unknown>(p`/v1/ai/memory/profiles/${id}`);
      return { deleted_instructions: isObject(a) && Array.isArray(a.deleted_instructions) ? (a.deleted_instructions as string[]) : [] };
    },
    /** Answers the new picture; its `face` says whether the face is on file. */
    uploadAIProfilePicture: async (id: string, file: Blob) => fill<MemoryPicture>(await backend.upload(p`/v1/ai/memory/profiles/${id}/pictures`, file), {}),
    /** `face` says whether the face is on file: "ok", "pending" until face recognition runs, or something else. */
    addAIProfilePictureFromEvent: (id: string, body: Body) =>
      post<{ id?: string; face?: string }>(p`/v1/ai/memory/profiles/${id}/pictures`, body),
    aiProfilePicture: (picture: string, width?: number) => backend.blob(p`/v1/ai/memory/pictures/${picture}` + query({ w: width })),
    deleteAIProfilePicture: (picture: string) => del(p`/v1/ai/memory/pictures/${picture}`),
    confirmAIProfile: async (id: string) => memoryProfile(await post(p`/v1/ai/memory/profiles/${id}/confirm`)),
    mergeAIProfiles: async (id: string, other: string) =>
      memoryProfile(await post(p`/v1/ai/memory/profiles/${id}/merge`, { other_id: other })),
    moveAIProfilePicture: (picture: string, profile: string) =>
      post<Done>(p`/v1/ai/memory/pictures/${picture}/move`, { profile_id: profile }),
    createAIInstruction: async (body: Body) => memoryInstruction(await post('/v1/ai/memory/instructions', body)),
    patchAIInstruction: async (id: string, body: Body) => memoryInstruction(await patch(p`/v1/ai/memory/instructions/${id}`, body)),
    deleteAIInstruction: (id: string) => del(p`/v1/ai/memory/instructions/${id}`),
  };
}
