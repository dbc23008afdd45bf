// "Go to a date and time": a local date and time filled from the position,
// and quick jumps back from now.
import { useState } from 'preact/hooks';
import { Button, Field, Modal } from '../kit';

const pad = (n: number) => String(n).padStart(2, '0');

/** The local date and the local time with seconds of a moment, as the fields write them. */
export function localFields(ms: number): { date: string; time: string } {
  const d = new Date(ms);
  return {
    date: `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`,
    time: `${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}`,
  };
}

/** The moment of a local date and time ("HH:MM" gets ":00"), or null when unreadable. */
export function readLocal(date: string, time: string): number | null {
  if (!/^\d{4}-\d{2}-\d{2}$/.test(date)) return null;
  const full = /^\d{2}:\d{2}$/.test(time) ? `${time}:00` : time;
  if (!/^\d{2}:\d{2}:\d{2}$/.test(full)) return null;
  const ms = new Date(`${date}T${full}`).getTime();
  return Number.isFinite(ms) ? ms : null;
}

const QUICK = [
  ['15 minutes ago', 15 * 60_000],
  ['1 hour ago', 60 * 60_000],
  ['6 hours ago', 6 * 60 * 60_000],
  ['Yesterday at this time', 24 * 60 * 60_000],
] as const;

export interface GoToTimeDialogProps {
  positionMs: number;
  onGo: (ms: number) => void;
  onClose: () => void;
}

export function GoToTimeDialog({ positionMs, onGo, onClose }: GoToTimeDialogProps) {
  const [fields, setFields] = useState(() => localFields(positionMs));
  const now = Date.now();
  const at = readLocal(fields.date, fields.time);
  const future = at !== null && at > now;
  const go = (ms: number) => {
    onGo(ms);
    onClose();
  };
  return (
    <Modal
      title="Go to a date and time"
      onClose={onClose}
      onSubmit={() => at !== null && !future && go(at)}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" disabled={at === null || future}>
            Go
          </Button>
        </>
      }
    >
      <div class="pb-goto-fields">
        <Field label="Date">
          {(id) => (
            <input id={id} type="date" max={localFields(now).date} value={fields.date} onInput={(e) => setFields({ ...fields, date: e.currentTarget.value })} />
          )}
        </Field>
        <Field label="Time">
          {(id) => <input id={id} type="time" step={1} value={fields.time} onInput={(e) => setFields({ ...fields, time: e.currentTarget.value })} />}
        </Field>
      </div>
      {future && <p class="field-error">That time is in the future.</p>}
      {at === null && <p class="field-error">Enter a date and a time.</p>}
      <div class="pb-goto-quick">
        {QUICK.map(([label, back]) => (
          <Button key={label} small onClick={() => go(Date.now() - back)}>
            {label}
          </Button>
        ))}
      </div>
    </Modal>
  );
}
