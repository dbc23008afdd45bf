import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider } from '../kit';
import { AssistantComposer, unsentTexts } from './AssistantComposer';
import { shrunkSize, type PreparedPicture } from './shrinkPicture';

afterEach(() => {
  cleanup();
  unsentTexts.clear();
});

const file = (name: string, type = 'image/jpeg') => new File(['x'], name, { type });

/** A shrinker that answers by file name; "bad" files fail. */
const shrink = vi.fn(async (f: File): Promise<PreparedPicture> => {
  if (f.name.startsWith('bad')) throw new Error('broken');
  return { src: `data:image/jpeg;base64,${btoa(f.name)}`, base64: btoa(f.name) };
});

function mount(props: Partial<Parameters<typeof AssistantComposer>[0]> = {}) {
  const onSend = vi.fn();
  const onStop = vi.fn();
  const view = render(
    <ToastProvider>
      <AssistantComposer thread="c1" busy={false} onSend={onSend} onStop={onStop} shrink={shrink} {...props} />
    </ToastProvider>,
  );
  const box = screen.getByLabelText('Message to the assistant') as HTMLTextAreaElement;
  return { onSend, onStop, box, view };
}

const drop = (files: File[]) =>
  fireEvent.drop(document.querySelector('form')!, { dataTransfer: { files, types: ['Files'] } });

describe('AssistantComposer', () => {
  it.each([
    ['six pictures', ['1', '2', '3', '4', '5', '6'].map((n) => file(`p${n}.jpg`)), ['p1.jpg', 'p2.jpg', 'p3.jpg', 'p4.jpg'], 'At most 4 pictures go with one message.'],
    ['a GIF among PNGs', [file('a.png', 'image/png'), file('b.gif', 'image/gif'), file('c.png', 'image/png')], ['a.png', 'c.png'], 'Use JPEG or PNG pictures.'],
    ['an unreadable picture', [file('bad.jpg'), file('ok.jpg')], ['ok.jpg'], 'bad.jpg could not be read.'],
  ])('%s', async (_, files, attached, told) => {
    const { onSend, box } = mount();
    drop(files);
    await screen.findByText(told);
    await waitFor(() => expect(screen.queryByLabelText('Reading a picture')).toBeNull());
    fireEvent.keyDown(box, { key: 'Enter' });
    expect(onSend).toHaveBeenCalledWith('', attached.map((name) => ({ src: `data:image/jpeg;base64,${btoa(name)}`, base64: btoa(name) })));
  });

  it('counts pictures still being read, so a second drop cannot pass four', async () => {
    mount();
    drop([file('a.jpg'), file('b.jpg'), file('c.jpg')]);
    drop([file('d.jpg'), file('e.jpg')]);
    await screen.findByText('At most 4 pictures go with one message.');
    await waitFor(() => expect(screen.getAllByRole('button', { name: /^Remove picture/ })).toHaveLength(4));
    expect((screen.getByRole('button', { name: 'Attach a picture' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'Remove picture 2' }));
    expect((screen.getByRole('button', { name: 'Attach a picture' }) as HTMLButtonElement).disabled).toBe(false);
  });

  it('sends on Enter but not with Shift or while composing, and trims', () => {
    const { onSend, box } = mount();
    fireEvent.input(box, { target: { value: '  hello  ' } });
    fireEvent.keyDown(box, { key: 'Enter', shiftKey: true });
    fireEvent.keyDown(box, { key: 'Enter', isComposing: true });
    expect(onSend).not.toHaveBeenCalled();
    fireEvent.keyDown(box, { key: 'Enter' });
    expect(onSend).toHaveBeenCalledWith('hello', []);
    expect(box.value).toBe('');
    fireEvent.keyDown(box, { key: 'Enter' });
    expect(onSend).toHaveBeenCalledTimes(1);
  });

  it('offers Stop instead of Send while an answer runs', () => {
    const { onSend, onStop, box } = mount({ busy: true });
    fireEvent.input(box, { target: { value: 'more' } });
    fireEvent.keyDown(box, { key: 'Enter' });
    fireEvent.click(screen.getByRole('button', { name: 'Stop' }));
    expect(onSend).not.toHaveBeenCalled();
    expect(onStop).toHaveBeenCalled();
  });

  it('keeps unsent text per thread, and moves it when the thread gets its conversation', () => {
    const first = mount();
    fireEvent.input(first.box, { target: { value: 'draft' } });
    cleanup();
    expect(mount().box.value).toBe('draft');
    cleanup();
    const fresh = mount({ thread: 'new0' });
    fireEvent.input(fresh.box, { target: { value: 'later' } });
    fresh.view.rerender(
      <ToastProvider>
        <AssistantComposer thread="c9" busy={false} onSend={() => {}} onStop={() => {}} shrink={shrink} />
      </ToastProvider>,
    );
    expect(unsentTexts.get('c9')).toBe('later');
    expect(unsentTexts.has('new0')).toBe(false);
  });

  it('takes a paste as pictures only when it carries no text', async () => {
    const { box } = mount();
    fireEvent.paste(box, { clipboardData: { getData: () => 'words', files: [file('p.png', 'image/png')] } });
    fireEvent.paste(box, { clipboardData: { getData: () => '', files: [file('q.png', 'image/png')] } });
    await waitFor(() => expect(screen.getAllByRole('button', { name: /^Remove picture/ })).toHaveLength(1));
  });

  it.each([
    [4000, 3000, 1568, 1176],
    [1000, 800, 1000, 800],
    [3000, 1, 1568, 1],
    [0, 0, 1, 1],
  ])('shrinks %i × %i to %i × %i', (w, h, width, height) => {
    expect(shrunkSize(w, h)).toEqual({ width, height });
  });
});
