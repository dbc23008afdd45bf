// The conversation block's words and the keyboard test for shortcuts.
import { cleanup, render } from '@testing-library/preact';
import { afterEach, describe, expect, it } from 'vitest';
import type { EventConversation } from '../core/wasm';
import { ConversationView } from './EventViews';
import { isTypingTarget } from '../kit/keys';

afterEach(cleanup);

const conversation = (fields: Partial<EventConversation>): EventConversation => ({
  state: 'ended', started_by: 'doorbell', started_at_ms: 0, ended_at_ms: null, ended: null, model: null, lines: [], ...fields,
});

describe('ConversationView', () => {
  it.each([
    [conversation({ ended: 'silence' }), 'Nothing was said.', 'Started when the doorbell was pressed. Nobody answered any more.'],
    [conversation({ started_by: 'assistant', ended: 'unheard-of' }), 'Nothing was said.', 'Started by the assistant. It ended.'],
    [conversation({ state: 'active', started_by: 'operator' }), 'Nothing has been said yet.', 'Started by a person.'],
  ])('%#', (c, said, foot) => {
    const { container } = render(<ConversationView conversation={c} />);
    expect(container.textContent).toContain(said);
    expect(container.querySelector('.conversation-foot')?.textContent).toBe(foot);
    expect(container.textContent?.includes('Talking now')).toBe(c.state === 'active');
  });
});

describe('isTypingTarget', () => {
  const field = document.createElement('input');
  const editable = Object.assign(document.createElement('div'), { contentEditable: 'true' });
  document.body.append(field, editable);
  it.each([
    ['a key on the page', document.body, {}, false],
    ['a key in a field', field, {}, true],
    ['a key in editable text', editable, {}, true],
    ['Ctrl with a key', document.body, { ctrlKey: true }, true],
    ['Meta with a key', document.body, { metaKey: true }, true],
    ['Alt with a key', document.body, { altKey: true }, true],
    ['Shift with a key', document.body, { shiftKey: true }, false],
  ])('%s: %s', (_, target, modifiers, typing) => {
    const event = new KeyboardEvent('keydown', { key: '1', bubbles: true, ...modifiers });
    let seen: boolean | null = null;
    target.addEventListener('keydown', (e) => (seen = isTypingTarget(e as KeyboardEvent)), { once: true });
    target.dispatchEvent(event);
    expect(seen).toBe(typing);
  });
});
