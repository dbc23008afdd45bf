// The message box under the chat: text, up to four pictures shrunk in the page,
// paste and drop of pictures, Enter to send, and Stop while an answer streams.
import type { TargetedEvent } from 'preact';
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { ImagePlus, Send, Square, X } from 'lucide-preact';
import { IconButton, Button, LimitedText, Spinner, useToast } from '../kit';
import { shrinkPicture, type PreparedPicture, type Shrinker } from './shrinkPicture';
import { checkedPicture } from '../core/address';

export const MAX_PICTURES = 4;
export const MAX_TEXT = 8000;
const TYPES = ['image/jpeg', 'image/png'];
const MAX_HEIGHT = 220;

/** Unsent texts by thread key: they outlive the composer and the screen. */
export const unsentTexts = new Map<string, string>();

export interface AssistantComposerProps {
  thread: string;
  busy: boolean;
  placeholder?: string;
  answering?: { text: string; onClear: () => void } | null;
  onSend: (text: string, pictures: PreparedPicture[]) => void;
  onStop: () => void;
  /** How pictures are prepared; tests lend their own. */
  shrink?: Shrinker;
}

export function AssistantComposer({ thread, busy, placeholder, answering, onSend, onStop, shrink = shrinkPicture }: AssistantComposerProps) {
  const toast = useToast();
  const [text, setText] = useState(() => unsentTexts.get(thread) ?? '');
  const [pictures, setPictures] = useState<PreparedPicture[]>([]);
  const [reading, setReading] = useState(0);
  const [over, setOver] = useState(false);
  // Pictures attached or being read, raised before any shrinking so a second drop cannot pass four.
  const taken = useRef(0);
  const alive = useRef(true);
  const area = useRef<HTMLTextAreaElement>(null);
  const chooser = useRef<HTMLInputElement>(null);
  const shownThread = useRef(thread);

  useEffect(() => () => void (alive.current = false), []);

  // A fresh chat that became a stored conversation keeps its composer: its unsent text moves along.
  useEffect(() => {
    const old = shownThread.current;
    if (old === thread) return;
    const moving = unsentTexts.get(old);
    unsentTexts.delete(old);
    if (moving) unsentTexts.set(thread, moving);
    shownThread.current = thread;
  }, [thread]);

  useLayoutEffect(() => {
    const el = area.current;
    if (!el) return;
    el.style.height = 'auto';
    el.style.height = `${Math.min(el.scrollHeight, MAX_HEIGHT)}px`;
  }, [text]);

  const type = (value: string) => {
    setText(value);
    if (value) unsentTexts.set(shownThread.current, value);
    else unsentTexts.delete(shownThread.current);
  };

  async function addPictures(files: File[]) {
    const fitting = files.filter((f) => TYPES.includes(f.type));
    if (fitting.length < files.length) toast('Use JPEG or PNG pictures.', 'error');
    const room = Math.max(0, MAX_PICTURES - taken.current);
    if (fitting.length > room) toast(`At most ${MAX_PICTURES} pictures go with one message.`, 'error');
    const kept = fitting.slice(0, room);
    if (!kept.length) return;
    taken.current += kept.length;
    setReading((n) => n + kept.length);
    for (const file of kept) {
      try {
        const picture = await shrink(file);
        if (alive.current) setPictures((list) => [...list, picture]);
      } catch {
        taken.current -= 1;
        toast(`${file.name || 'The picture'} could not be read.`, 'error');
      }
      if (alive.current) setReading((n) => n - 1);
    }
  }

  const removePicture = (index: number) => {
    taken.current -= 1;
    setPictures((list) => list.filter((_, i) => i !== index));
  };

  const canSend = !busy && reading === 0 && (text.trim() !== '' || pictures.length > 0);

  function send() {
    if (!canSend) return;
    onSend(text.trim(), pictures);
    type('');
    setPictures([]);
    taken.current = 0;
  }

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== 'Enter' || event.shiftKey || event.isComposing || event.keyCode === 229) return;
    event.preventDefault();
    send();
  };

  const onPaste = (event: ClipboardEvent) => {
    const data = event.clipboardData;
    if (!data || data.getData('text/plain')) return;
    const files = Array.from(data.files ?? []).filter((f) => f.type.startsWith('image/'));
    if (!files.length) return;
    event.preventDefault();
    void addPictures(files);
  };

  const hasFiles = (event: DragEvent) => Array.from(event.dataTransfer?.types ?? []).includes('Files');
  const onDragOver = (event: DragEvent) => {
    if (!hasFiles(event)) return;
    event.preventDefault();
    setOver(true);
  };
  const onDrop = (event: DragEvent) => {
    setOver(false);
    if (!event.dataTransfer?.files.length) return;
    event.preventDefault();
    void addPictures(Array.from(event.dataTransfer.files));
  };

  const onChoose = (event: TargetedEvent<HTMLInputElement>) => {
    const input = event.currentTarget;
    const files = Array.from(input.files ?? []);
    input.value = '';
    void addPictures(files);
  };

  return (
    <form
      class={`assistant-composer${over ? ' over' : ''}`}
      onSubmit={(event) => {
        event.preventDefault();
        send();
      }}
      onDragOver={onDragOver}
      onDragLeave={() => setOver(false)}
      onDrop={onDrop}
    >
      {answering && (
        <div class="composer-answering">
          <span>Answering: {answering.text}</span>
          <IconButton icon={X} small label="Do not answer this question; send an ordinary message" onClick={answering.onClear} />
        </div>
      )}
      {(pictures.length > 0 || reading > 0) && (
        <div class="composer-pictures" role="group" aria-label="Pictures to send">
          {pictures.map((picture, i) => (
            <div key={i} class="composer-picture">
              <img src={checkedPicture(picture.src)} alt="" title={`Picture ${i + 1}`} />
              <IconButton icon={X} small label={`Remove picture ${i + 1}`} onClick={() => removePicture(i)} />
            </div>
          ))}
          {reading > 0 && (
            <div class="composer-picture reading" aria-label="Reading a picture">
              <Spinner />
            </div>
          )}
        </div>
      )}
      <LimitedText
        multiline
        fieldRef={area}
        rows={1}
        aria-label="Message to the assistant"
        placeholder={placeholder}
        limit={MAX_TEXT}
        value={text}
        onChange={type}
        onKeyDown={onKeyDown}
        onPaste={onPaste}
      />
      <div class="composer-row">
        <IconButton icon={ImagePlus} label="Attach a picture" disabled={taken.current >= MAX_PICTURES} onClick={() => chooser.current?.click()} />
        <input ref={chooser} type="file" accept="image/jpeg,image/png" multiple hidden onChange={onChoose} />
        <span class="spacer" />
        {busy ? (
          <Button icon={Square} onClick={onStop}>
            Stop
          </Button>
        ) : (
          <Button type="submit" variant="primary" icon={Send} disabled={!canSend} aria-label="Send">
            Send
          </Button>
        )}
      </div>
    </form>
  );
}
