// Creating or editing a recording rule: its name, how long it keeps
// recordings and in which quality it writes them.
import { useState } from 'preact/hooks';
import { Button, ErrorNotice, Field, LimitedText, Modal, Notice, useToast } from '../kit';
import { useConsoleAccess, useConsoleCameras } from '../core/state';
import { useDialogAction } from '../kit/useDialogAction';
import {
  createBody,
  EVENT_KINDS,
  hasErrors,
  patchBody,
  RULE_NAME_LIMIT,
  ruleErrors,
  SLIDER_MAX_DAYS,
  sliderDays,
  startForm,
  type Quality,
  type RuleForm,
} from './rules';
import type { RecordingPolicy } from '../core/storage/types';

export interface RecordingRuleDialogProps {
  policy: RecordingPolicy | null;
  onClose: () => void;
}

const QUALITIES: { value: Quality; label: string }[] = [
  { value: 'full', label: 'Full quality, all the time' },
  { value: 'events', label: 'Low quality all the time, full quality for chosen events' },
  { value: 'low', label: 'Low quality only' },
];

export function RecordingRuleDialog({ policy, onClose }: RecordingRuleDialogProps) {
  const { api } = useConsoleAccess();
  const { policies, refreshPolicies } = useConsoleCameras();
  const toast = useToast();
  const [start] = useState(() => startForm(policy));
  const [form, setForm] = useState<RuleForm>(start);
  const [tried, setTried] = useState(false);
  const action = useDialogAction();
  const errors = ruleErrors(form, start, policy, policies as RecordingPolicy[]);
  const shown = tried ? errors : {};
  const set = (change: Partial<RuleForm>) => setForm((f) => ({ ...f, ...change }));

  const save = () => {
    setTried(true);
    if (hasErrors(errors)) return;
    const done = () => {
      refreshPolicies();
      toast(policy ? 'Rule saved' : 'Rule created');
      onClose();
    };
    if (!policy) {
      void action.run(() => api.createPolicy(createBody(form, start)), done);
      return;
    }
    const body = patchBody(form, start, policy);
    if (Object.keys(body).length === 0) {
      onClose();
      return;
    }
    void action.run(() => api.patchPolicy(policy.id, body), done);
  };

  return (
    <Modal
      title={policy ? 'Edit rule' : 'New rule'}
      onClose={onClose}
      onSubmit={save}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={action.busy}>
            {policy ? 'Save' : 'Create rule'}
          </Button>
        </>
      }
    >
      <Field label="Name" error={shown.name}>
        {(id) => (
          <LimitedText id={id} placeholder="Entrances" limit={RULE_NAME_LIMIT} value={form.name} onChange={(name) => set({ name })} />
        )}
      </Field>
      <Field label="Keep recordings for" hint="Recordings older than this are deleted." error={shown.days}>
        {(id) => (
          <div class="days-row">
            <input id={id} type="number" min={1} max={365} step={1} value={form.days} onInput={(e) => set({ days: e.currentTarget.value })} />
            <span>days</span>
            <input
              type="range"
              min={1}
              max={SLIDER_MAX_DAYS}
              step={1}
              aria-label="Days to keep recordings"
              value={sliderDays(form.days)}
              onInput={(e) => set({ days: e.currentTarget.value })}
            />
          </div>
        )}
      </Field>
      <Field
        label="What to record"
        hint={
          form.quality === 'full'
            ? 'The full quality stream, all the time.'
            : 'Applies to cameras that have a low quality stream chosen on the Storage page. Other cameras on this rule keep recording in full.'
        }
      >
        {(id) => (
          <select id={id} value={form.quality} onChange={(e) => set({ quality: e.currentTarget.value as Quality })}>
            {QUALITIES.map((q) => (
              <option key={q.value} value={q.value}>
                {q.label}
              </option>
            ))}
          </select>
        )}
      </Field>
      {form.quality === 'events' && (
        <>
          <fieldset class="kinds">
            <legend>Keep full quality for</legend>
            <p class="field-hint">Everything else is recorded in low quality only.</p>
            {EVENT_KINDS.map((k) => (
              <label key={k.id} class="check">
                <input
                  type="checkbox"
                  checked={form.kinds.includes(k.id)}
                  onChange={(e) => {
                    const on = e.currentTarget.checked;
                    setForm((f) => ({ ...f, kinds: on ? [...f.kinds, k.id] : f.kinds.filter((x) => x !== k.id) }));
                  }}
                />
                {k.label}
              </label>
            ))}
            {shown.kinds && (
              <p class="field-error" role="alert">
                {shown.kinds}
              </p>
            )}
          </fieldset>
          <Field label="Before the event" error={shown.before}>
            {(id) => (
              <span class="days-row">
                <input id={id} type="number" min={5} max={120} step={1} value={form.before} onInput={(e) => set({ before: e.currentTarget.value })} />
                <span>seconds</span>
              </span>
            )}
          </Field>
          <Field label="After it ends" error={shown.after}>
            {(id) => (
              <span class="days-row">
                <input id={id} type="number" min={5} max={600} step={1} value={form.after} onInput={(e) => set({ after: e.currentTarget.value })} />
                <span>seconds</span>
              </span>
            )}
          </Field>
          <Notice>
            The recorder holds the last seconds of full quality in memory and saves them only when one of these events happens. Nothing else
            in full quality reaches the disk, so an event found later, such as a bookmark you add while reviewing, has the low quality
            recording only.
          </Notice>
        </>
      )}
      {form.quality === 'low' && (
        <Notice>Full quality is never written to disk for cameras on this rule that have a low quality stream chosen. Live view is not affected.</Notice>
      )}
      {action.failed && <ErrorNotice error={action.error} />}
    </Modal>
  );
}
