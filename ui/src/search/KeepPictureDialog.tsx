// Keeps a face or vehicle picture of an event in the assistant's Memory, as
// a picture of someone Memory knows or of someone new.
import { useEffect, useState } from 'preact/hooks';
import { checkedAddress } from '../core/address';
import { useConsole } from '../core/state';
import { useLoader } from '../core/loaders';
import { Button, ErrorNotice, Field, LimitedText, Modal, Spinner, useToast } from '../kit';
import {
  keepFaceBox,
  keepPicture,
  keptText,
  NEW_PROFILE,
  preselected,
  type KeepTarget,
  type MemoryChoice,
} from './eventDetails';

/** Memory keeps names this long at most, counted in characters as people see them. */
export const MAX_NAME = 60;

const TEXTS = {
  person: {
    description: 'Keep it in Memory as a picture of a person, so the assistant recognises them by it.',
    question: 'Who is this?',
    newChoice: 'A new person…',
    hint: 'You can add who they are in Memory afterwards.',
  },
  vehicle: {
    description: 'Keep it in Memory as a picture of a vehicle, so the assistant knows it when it comes back.',
    question: 'Which vehicle is this?',
    newChoice: 'A new vehicle…',
    hint: 'You can add its plate and whose it is in Memory afterwards.',
  },
};

const toChoice = (p: { id?: unknown; name?: unknown }): MemoryChoice => ({ id: String(p.id ?? ''), name: String(p.name ?? '') });
const byName = (a: MemoryChoice, b: MemoryChoice) => a.name.localeCompare(b.name, undefined, { numeric: true });

export interface KeepPictureDialogProps {
  target: KeepTarget;
  onClose: () => void;
  /** Memory changed: a profile was made or a picture kept. */
  onDone: () => void;
}

export function KeepPictureDialog({ target, onClose, onDone }: KeepPictureDialogProps) {
  const { api } = useConsole();
  const toast = useToast();
  const texts = TEXTS[target.kind];
  const memory = useLoader(async () => {
    const m = await api.aiMemory();
    return (target.kind === 'person' ? m.people : m.vehicles).map(toChoice).sort(byName);
  }, [api, target.kind]);
  // A profile made here stays a choice even before Memory is read again.
  const [made, setMade] = useState<MemoryChoice | null>(null);
  const choices = made && !memory.data?.some((c) => c.id === made.id) ? [...(memory.data ?? []), made] : (memory.data ?? []);
  const [choice, setChoice] = useState<string | null>(null);
  const [name, setName] = useState('');
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);

  useEffect(() => {
    if (memory.data && choice === null) setChoice(preselected(target, memory.data));
  }, [memory.data]);

  const loaded = memory.data !== undefined && choice !== null;
  const ready = loaded && (choice !== NEW_PROFILE || name.trim() !== '');
  const picture = checkedAddress(keepPicture(target));
  const box = keepFaceBox(target);

  const keep = async () => {
    if (!ready || busy || choice === null) return;
    setBusy(true);
    setFailure(null);
    try {
      let profile = choices.find((c) => c.id === choice) ?? null;
      if (choice === NEW_PROFILE) {
        profile = toChoice(await api.createAIProfile({ kind: target.kind, name: name.trim() }));
        // From here on the new profile is the choice, so another try only adds the picture.
        setMade(profile);
        setChoice(profile.id);
        memory.reload();
        onDone();
      }
      if (!profile) return;
      const body: Record<string, unknown> = { event_id: target.event.id };
      if (target.kind === 'person' && target.face != null) body.face = target.face;
      const answer = await api.addAIProfilePictureFromEvent(profile.id, body);
      toast(keptText(answer?.face, profile.name));
      onDone();
      onClose();
    } catch (error) {
      setFailure({ error });
    } finally {
      setBusy(false);
    }
  };

  return (
    <Modal
      title={target.face != null ? 'Use this face' : 'Use this picture'}
      description={texts.description}
      onClose={onClose}
      onSubmit={keep}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={busy} disabled={!ready}>
            Keep picture
          </Button>
        </>
      }
    >
      {picture && (
        <div class="keep-picture">
          <img src={picture} alt="" />
          {box && (
            <span
              class="keep-face-box"
              style={{ left: `${box[0] * 100}%`, top: `${box[1] * 100}%`, width: `${box[2] * 100}%`, height: `${box[3] * 100}%` }}
            />
          )}
        </div>
      )}
      {memory.error && !memory.data ? (
        <ErrorNotice error={memory.error} onRetry={memory.reload} />
      ) : !loaded ? (
        <Spinner />
      ) : (
        <>
          <Field label={texts.question}>
            {(id) => (
              <select id={id} class="input" value={choice ?? NEW_PROFILE} onChange={(e) => setChoice(e.currentTarget.value)}>
                {choices.map((c) => (
                  <option key={c.id} value={c.id}>
                    {c.name}
                  </option>
                ))}
                <option value={NEW_PROFILE}>{texts.newChoice}</option>
              </select>
            )}
          </Field>
          {choice === NEW_PROFILE && (
            <Field label="Name" hint={texts.hint}>
              {(id) => (
                <LimitedText id={id} class="input" limit={MAX_NAME} value={name} autocomplete="off" onChange={setName} />
              )}
            </Field>
          )}
          {target.face != null && <p class="muted">Only this face is kept, with a little room around it.</p>}
        </>
      )}
      {failure && <ErrorNotice error={failure.error} />}
    </Modal>
  );
}
