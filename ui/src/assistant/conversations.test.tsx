import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { AIConversationSummary } from '../core/api/ai';
import { answeringLabel } from './AssistantChat';
import type { ChatThread } from '../core/chat/chatTypes';
import { ConversationList, type ConversationListProps } from './ConversationList';
import { chatRows, conversationGroup, cutCodePoints } from './conversations';
import { RenameInput } from './RenameInput';
import { allowedSections, threadTitle } from './Screen';
import { greeting, welcomeSuggestions } from './welcome';

afterEach(cleanup);

// Local noon in June, away from clock changes: midnight is 12 h back.
const now = new Date(2026, 5, 20, 12, 0);
const at = (days: number, hour = 0, minute = 0) => new Date(2026, 5, 20 + days, hour, minute).getTime();

describe('conversation groups', () => {
  it.each([
    [at(0), 'Today'],
    [at(0) - 1, 'Yesterday'],
    [at(-1), 'Yesterday'],
    [at(-1) - 1, 'Previous 7 days'],
    [at(-7), 'Previous 7 days'],
    [at(-7) - 1, 'Previous 30 days'],
    [at(-30), 'Previous 30 days'],
    [0, new Date(0).toLocaleDateString(undefined, { month: 'long', year: 'numeric' })],
  ])('%s → %s', (time, group) => expect(conversationGroup(time, now)).toBe(group));

  it('starts a heading wherever the group changes, keeping the recorder order; the inbox is not a chat', () => {
    const iso = (ms: number) => new Date(ms).toISOString();
    const list: AIConversationSummary[] = [
      { id: 'i', kind: 'inbox', title: 'Inbox', last_message_at: iso(at(0, 9)) },
      { id: 'a', last_message_at: iso(at(0, 9)) },
      { id: 'b', created_at: iso(at(-1, 9)) },
      { id: 'c', last_message_at: 'garbage' },
      { id: 'd', last_message_at: iso(at(0, 8)) },
    ];
    expect(chatRows(list, now).map((r) => [r.entry.id, r.heading])).toEqual([
      ['a', 'Today'],
      ['b', 'Yesterday'],
      ['c', new Date(0).toLocaleDateString(undefined, { month: 'long', year: 'numeric' })],
      ['d', 'Today'],
    ]);
  });
});

describe('texts cut by code points', () => {
  it('never splits a character made of two UTF-16 units', () => {
    expect(cutCodePoints('😀'.repeat(70), 60)).toBe('😀'.repeat(60));
    expect(answeringLabel('a'.repeat(90))).toBe('a'.repeat(90));
    expect(answeringLabel('😀'.repeat(91))).toBe(`${'😀'.repeat(89)}…`);
  });

  const thread = (over: Partial<ChatThread>): ChatThread => ({
    key: 'k',
    sessionId: null,
    kind: 'chat',
    items: [],
    busy: false,
    answeringElsewhere: false,
    read: 'done',
    readError: null,
    undelivered: false,
    ui: 'u',
    ...over,
  });
  const said = (text: string) => ({ kind: 'message' as const, key: text, message: { role: 'user' as const, text, parts: [] } });
  it.each([
    [{ id: 'k', title: 'Named' }, thread({}), 'Named'],
    [undefined, thread({ kind: 'inbox' }), 'Assistant inbox'],
    [{ id: 'k' }, thread({ items: [said('x'.repeat(100))] }), 'x'.repeat(60)],
    [undefined, thread({}), 'New chat'],
  ])('title %#', (entry, t, title) => expect(threadTitle(entry, t)).toBe(title));
});

describe('sections a user may open', () => {
  const may = (...granted: string[]) => (p: string) => granted.includes(p);
  it.each([
    [may('system.settings.write'), false, ['chat', 'memory', 'settings']],
    [may('system.settings.write'), true, ['chat', 'memory']],
    [may('system.settings.read'), false, ['chat', 'settings']],
    [may(), false, ['chat']],
  ])('%#', (can, limited, sections) => expect(allowedSections(can, limited)).toEqual(sections));
});

describe('ConversationList', () => {
  const props = (over: Partial<ConversationListProps>): ConversationListProps => ({
    section: 'chat',
    sections: ['chat'],
    onSection: vi.fn(),
    list: [],
    shown: 'new',
    renaming: null,
    onNew: vi.fn(),
    onOpen: vi.fn(),
    onRename: vi.fn(),
    onRenamed: vi.fn(async () => undefined),
    onRenameDone: vi.fn(),
    onDelete: vi.fn(),
    ...over,
  });

  it('caps the inbox badge at 99+ but shows a chat its whole count', () => {
    const list = [
      { id: 'i', kind: 'inbox', title: 'Assistant inbox', waiting: 120 },
      { id: 'c', title: 'Gate', waiting: 120, last_message_at: new Date().toISOString() },
    ];
    render(<ConversationList {...props({ list })} />);
    expect(screen.getByLabelText('120 waiting for you').textContent).toBe('99+');
    expect(screen.getByText('120')).toBeTruthy();
  });

  it('says when the recorder keeps no conversations and still offers Activity', () => {
    const onOpen = vi.fn();
    render(<ConversationList {...props({ list: null, onOpen })} />);
    expect(screen.getByText(/does not keep conversations/)).toBeTruthy();
    expect(screen.queryByText(/No chats yet/)).toBeNull();
    fireEvent.click(screen.getByText('Activity'));
    expect(onOpen).toHaveBeenCalledWith('activity');
  });
});

describe('RenameInput', () => {
  it.each([
    ['  New name  ', 'Enter', ['New name']],
    ['   ', 'Enter', []],
    ['Old', 'Enter', []],
    ['Other', 'Escape', []],
  ])('%j then %s', async (typed, key, saved) => {
    const onSave = vi.fn(async () => undefined);
    const onDone = vi.fn();
    render(<RenameInput title="Old" onSave={onSave} onDone={onDone} />);
    const field = screen.getByLabelText('Name of the conversation');
    fireEvent.input(field, { target: { value: typed } });
    fireEvent.keyDown(field, { key });
    await vi.waitFor(() => expect(onDone).toHaveBeenCalled());
    expect(onSave.mock.calls.map((c) => (c as unknown[])[0])).toEqual(saved);
  });
});

describe('welcome', () => {
  it.each([
    [0, 'Good evening'],
    [4, 'Good evening'],
    [5, 'Good morning'],
    [12, 'Good afternoon'],
    [18, 'Good evening'],
  ])('greeting at %i h', (hour, text) => expect(greeting(hour)).toBe(text));

  const cameras = [
    { id: 'g', name: 'Gate', status: 'online' as const },
    { id: 'd', name: 'Door', status: 'offline' as const },
  ];
  const event = (camera_id: string, hour: number, over: object = {}) => ({
    camera_id,
    category: 'motion' as const,
    occurred_at_ms: at(0, hour),
    acknowledged: false,
    ...over,
  });
  it.each([
    [
      [event('x', 9), event('g', 3), event('d', 9, { category: 'doorbell' })],
      ['What happened at Gate last night?', 'Why is Door offline?', 'Who came to Door today?', 'Was anyone outside last night?'],
    ],
    [[event('g', 7, { acknowledged: true }), event('d', 7)], ['What happened at Door today?', 'Why is Door offline?', 'Was anyone outside last night?']],
    [[], ['Why is Door offline?', 'Was anyone outside last night?']],
  ])('suggestions %#', (events, expected) => expect(welcomeSuggestions(events, cameras, now)).toEqual(expected));

  it('asks which cameras record when none is offline', () => {
    expect(welcomeSuggestions([], [cameras[0]], now)).toEqual(['Which cameras are recording right now?', 'Was anyone outside last night?']);
  });
});
