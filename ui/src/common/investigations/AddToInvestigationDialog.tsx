// "Add to investigation": choose an open investigation or name a new one,
// add a caption, and send what the caller is showing.
import { useEffect, useRef, useState } from 'preact/hooks';
import type { Case } from '../../core/api';
import { errorMessage } from '../../core/errors';
import { eventThing } from '../../core/eventTexts';
import { useLoader, useNow } from '../../core/loaders';
import { useConsoleAccess, useConsoleNavigation } from '../../core/state';
import { formatSpan } from '../../core/wasm';
import { Button, ErrorNotice, Field, LimitedText, Modal, Notice, Spinner, dayLabel, timeLabel, useToast, whenLabel } from '../../kit';
import { addCaseItemWithRetry, itemBody, type PendingAddition } from '../../core/investigations/addCaseItem';
import { setOpenInvestigation } from '../../core/investigations/openInvestigation';
import { NameField } from './NameField';
import { countLabel } from '../../core/investigations/texts';

export const CAPTION_LIMIT = 500;

// No investigation id can be this object, so the new-investigation choice never collides with one.
const NEW = Symbol('new investigation');
type Choice = string | typeof NEW;

// The investigation last added to, for the page's life.
let remembered: string | null = null;

export function describeAddition(addition: PendingAddition): string {
  if (addition.kind === 'clip') {
    const { cam, fromMs, toMs } = addition;
    return `Clip from ${cam.name} · ${dayLabel(fromMs)}, ${timeLabel(fromMs)} to ${timeLabel(toMs)} (${formatSpan(toMs - fromMs)})`;
  }
  if (addition.kind === 'snapshot') return `Snapshot from ${addition.cam.name} · ${dayLabel(addition.atMs)}, ${timeLabel(addition.atMs)}`;
  const { event, cam } = addition;
  const on = cam ? ` on ${cam.name}` : '';
  return `${eventThing(event)} event${on} · ${dayLabel(event.occurred_at_ms)}, ${timeLabel(event.occurred_at_ms)}`;
}

export function AddToInvestigationDialog({ addition, onClose }: { addition: PendingAddition; onClose: () => void }) {
  const { api } = useConsoleAccess();
  const { go } = useConsoleNavigation();
  const toast = useToast();
  const now = useNow(60_000);
  const open = useLoader(async () => (await api.cases('open')).filter((c) => c.state === 'open'), [api]);
  const [choice, setChoice] = useState<Choice | null>(null);
  const [name, setName] = useState('');
  const [caption, setCaption] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [created, setCreated] = useState<Case | null>(null);
  const nameInput = useRef<HTMLInputElement>(null);
  const list = open.data;

  useEffect(() => {
    if (!list || choice !== null) return;
    setChoice(remembered && list.some((c) => c.id === remembered) ? remembered : (list[0]?.id ?? NEW));
  }, [list, choice]);
  useEffect(() => {
    if (choice === NEW && list && list.length > 0) nameInput.current?.focus();
  }, [choice, list]);

  const allowed = choice !== null && (choice !== NEW || name.trim() !== '');

  const submit = async () => {
    if (busy || !allowed) return;
    setBusy(true);
    setError(null);
    let captionLost = false;
    try {
      let target: Pick<Case, 'id' | 'title'>;
      if (choice === NEW && addition.kind === 'event') {
        const made = await api.createCase({ title: name.trim(), event_id: addition.event.id });
        target = made;
        const item = made.items?.find((i) => i.kind === 'event');
        if (caption.trim() !== '' && item) {
          try {
            await api.patchCaseItem(made.id, item.id, { caption: caption.trim() });
          } catch {
            captionLost = true;
          }
        }
      } else {
        if (choice === NEW) {
          const made = await api.createCase({ title: name.trim() });
          target = made;
          // Should the item fail, the new investigation stays and is the one chosen.
          setCreated(made);
          open.reload();
          setChoice(made.id);
        } else target = list?.find((c) => c.id === choice) ?? (created?.id === choice ? created : { id: choice as string, title: '' });
        await addCaseItemWithRetry(api, target.id, itemBody(addition, caption));
      }
      remembered = target.id;
      const action = {
        label: 'Open',
        run: () => {
          setOpenInvestigation(target.id);
          go('investigations');
        },
      };
      if (captionLost) toast(`Added to ${target.title}, but the caption could not be saved. Add it in the folder.`, 'error', action);
      else toast(`Added to ${target.title}`, 'ok', action);
      onClose();
    } catch (failure) {
      setError(errorMessage(failure));
      setBusy(false);
    }
  };

  let body;
  if (!list) body = open.error != null ? <ErrorNotice error={open.error} onRetry={open.reload} /> : <p><Spinner /> Loading investigations</p>;
  else
    body = (
      <>
        <fieldset class="investigation-choice">
          <legend>Investigation</legend>
          {list.length === 0 && <p class="muted">There are no open investigations yet. Name a new one to start it with this.</p>}
          {list.map((c) => (
            <label key={c.id} class="radio-row">
              <input type="radio" name="investigation" checked={choice === c.id} onChange={() => setChoice(c.id)} />
              <span>{c.title}</span>
              <span class="muted">
                {countLabel(c.item_count, 'item')} · {whenLabel(Date.parse(c.created_at), now)}
              </span>
            </label>
          ))}
          {list.length > 0 && (
            <label class="radio-row">
              <input type="radio" name="investigation" checked={choice === NEW} onChange={() => setChoice(NEW)} />
              <span>New investigation</span>
            </label>
          )}
        </fieldset>
        {choice === NEW && (
          <NameField label="Name of the new investigation" value={name} onInput={setName} inputRef={nameInput} />
        )}
        <Field label="Caption" hint="Optional. What this shows and why it matters.">
          {(id) => <LimitedText id={id} multiline rows={2} limit={CAPTION_LIMIT} value={caption} onChange={setCaption} />}
        </Field>
      </>
    );

  return (
    <Modal
      title="Add to investigation"
      description={describeAddition(addition)}
      onClose={onClose}
      onSubmit={submit}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={busy} disabled={!allowed}>
            {choice === NEW ? 'Create and add' : 'Add'}
          </Button>
        </>
      }
    >
      {body}
      {error && <Notice tone="danger">{error}</Notice>}
    </Modal>
  );
}
