import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, describe, expect, it } from 'vitest';
import { AssistantMessage, UserMessage } from './AssistantMessage';
import { ChatText } from './ChatText';
import { PictureLoaderContext } from './chatContext';
import type { ChatMessage, ToolCall } from '../../core/chat/chatTypes';
import { playbackTarget } from '../../core/chat/playbackLink';
import { stepsSummary, ToolLine } from './ToolSteps';
import { messageText, toolLabel } from '../../core/chat/toolLabels';
import type { CameraView } from '../../core/state';

afterEach(cleanup);

const answer = (over: Partial<ChatMessage>): ChatMessage => ({ role: 'assistant', parts: [], ...over });

describe('ChatText with hostile text', () => {
  it.each([
    ['<img src=x onerror="window.hit=1">', '<img src=x onerror="window.hit=1">'],
    // A refused link keeps every character written, the bracket that closed early included.
    ['[click](javascript:alert(1))', '[click](javascript:alert(1))'],
    ['[x](\u0001javascript:window.hit=1)', '[x](\u0001javascript:window.hit=1)'],
    ['[x](data:text/html,hi)', '[x](data:text/html,hi)'],
    ['[x](/relative)', '[x](/relative)'],
    ['**<b>bold</b>**', '<b>bold</b>'],
    ['`<script>window.hit=1</script>`', '<script>window.hit=1</script>'],
  ])('%s stays text', (text, shown) => {
    const { container } = render(<ChatText text={text} />);
    expect(container.textContent).toBe(shown);
    expect(container.querySelector('img, script, a, b')).toBeNull();
    expect((window as unknown as { hit?: number }).hit).toBeUndefined();
  });

  it('opens web addresses in a new window without opener or referrer', () => {
    render(<ChatText text="see [the docs](https://example.test/x)" />);
    const link = screen.getByRole('link', { name: 'the docs' });
    expect(link.getAttribute('href')).toBe('https://example.test/x');
    expect(link.getAttribute('target')).toBe('_blank');
    expect(link.getAttribute('rel')).toBe('noopener noreferrer');
  });
});

describe('footage links', () => {
  const cameras = [
    { id: 'c1', name: 'Gate', path: 'gate' },
    { id: 'c2', name: 'Yard', path: 'yard' },
  ] as CameraView[];
  it.each([
    ['#playback?camera=c2&at=2026-01-02T03:04:05Z', 'c2', Date.parse('2026-01-02T03:04:05Z')],
    ['#playback?camera=Gate', 'c1', undefined],
    ['#playback?camera=yard&at=soon', 'c2', undefined],
    ['#playback?camera=nowhere&at=2026-01-02T03:04:05Z', null, undefined],
  ])('%s', (target, id, atMs) => {
    const found = playbackTarget(target, cameras);
    expect(found?.camera.id ?? null).toBe(id);
    expect(found?.atMs).toBe(atMs);
  });

  it('shows a link to an unknown camera as its label only', () => {
    const { container } = render(<ChatText text="[at the gate](#playback?camera=c9)" />);
    expect(container.textContent).toBe('at the gate');
    expect(container.querySelector('button, a')).toBeNull();
  });
});

describe('steps', () => {
  const tool = (over: Partial<ToolCall>): ToolCall => ({ id: 'x', name: 'search_events', ...over });
  it.each([
    [tool({ state: 'started', summary: 'Found 3' }), 'Searching events'],
    [tool({ state: 'done', summary: 'Found 3' }), 'Found 3'],
    [tool({ name: 'make_tea' }), 'make tea'],
    [tool({ name: 'hasOwnProperty' }), 'hasOwnProperty'],
  ])('toolLabel %#', (t, label) => expect(toolLabel(t)).toBe(label));

  it('sums up a group with the running step and the failures', () => {
    const tools = [tool({ id: 'a', failed: true }), tool({ id: 'b', name: 'get_frames', state: 'started', failed: true }), tool({ id: 'c' })];
    expect(stepsSummary(tools)).toBe('Looking at frames · 3 steps, 1 did not work');
    expect(stepsSummary([tool({ id: 'a' }), tool({ id: 'b' })])).toBe('2 steps');
  });

  it('shows only well-formed thumbnails when a step has thumbnails and pictures', () => {
    render(<ToolLine tool={tool({ thumbnails: ['QUJD', 'x" onerror="1', 'REVG'], pictures: ['p1'] })} />);
    expect(screen.getByText('2 pictures')).toBeTruthy();
    const srcs = Array.from(document.querySelectorAll('img')).map((img) => img.getAttribute('src'));
    expect(srcs).toEqual(['data:image/jpeg;base64,QUJD', 'data:image/jpeg;base64,REVG']);
  });

  it('shows a kept picture as "Not kept" without a loader, and loads it with one', async () => {
    render(<ToolLine tool={tool({ pictures: ['p1'] })} />);
    expect(screen.getByText('Not kept')).toBeTruthy();
    cleanup();
    const asked: string[] = [];
    const loader = (id: string) => (asked.push(id), Promise.resolve(new Blob(['x'], { type: 'image/jpeg' })));
    render(
      <PictureLoaderContext.Provider value={loader}>
        <ToolLine tool={tool({ pictures: ['p1'] })} />
      </PictureLoaderContext.Provider>,
    );
    await waitFor(() => expect(document.querySelector('img')).toBeTruthy());
    expect(asked).toEqual(['p1']);
  });
});

describe('AssistantMessage', () => {
  it('draws parts in order, grouping steps, with error, ending and actions', () => {
    const message = answer({
      parts: [
        { kind: 'text', text: 'Looking.' },
        { kind: 'tool', tool: { id: 'a', name: 'list_cameras' } },
        { kind: 'tool', tool: { id: 'b', name: 'get_frames' } },
        { kind: 'note', text: 'Earlier messages were summarised.' },
        { kind: 'text', text: 'Done.' },
      ],
      ended: 'truncated',
      error: 'Stopped.',
    });
    const { container } = render(<AssistantMessage message={message} after="Ask again." actions={<button>Copy</button>} />);
    expect(container.textContent).toBe(
      'Looking. 2 stepsEarlier messages were summarised.Done.Stopped.The answer was cut short because it reached its length limit. Ask again.Copy',
    );
    expect(container.querySelector('.notice.neutral')).toBeTruthy();
    expect(messageText(message)).toBe('Looking.\n\nDone.');
  });

  it.each([
    ['no parts while live', answer({}), true, true],
    ['a finished step while live', answer({ parts: [{ kind: 'tool', tool: { id: 'a', name: 'x' } }] }), true, true],
    ['a running step', answer({ parts: [{ kind: 'tool', tool: { id: 'a', name: 'x', state: 'started' } }] }), true, false],
    ['not live', answer({}), false, false],
  ])('thinking spinner: %s', (_, message, live, thinking) => {
    const { container } = render(<AssistantMessage message={message} live={live} actions={<button>Copy</button>} />);
    expect(container.querySelectorAll(':scope > div > .spinner').length).toBe(thinking ? 1 : 0);
    expect(!!screen.queryByText('Copy')).toBe(!live);
  });

  it('marks a cut answer only when nothing else explains it, and errors other than a stop as danger', () => {
    const { container } = render(<AssistantMessage message={answer({ cut: true })} />);
    expect(container.textContent).toBe('This answer was stopped before it finished.');
    cleanup();
    render(<AssistantMessage message={answer({ cut: true, error: 'Cannot reach the recorder.' })} />);
    expect(screen.getByRole('alert').textContent).toBe('Cannot reach the recorder.');
  });

  it('opens a user picture larger in a dialog', () => {
    render(<UserMessage message={{ role: 'user', text: 'this one', parts: [], pictures: [{ src: 'data:image/jpeg;base64,QUJD' }] }} />);
    fireEvent.click(screen.getByRole('button', { name: 'Show picture 1 of 1 larger' }));
    expect(screen.getByRole('dialog').textContent).toContain('Picture');
    expect(screen.getByRole('dialog').textContent).toContain('A picture you sent');
  });
});
