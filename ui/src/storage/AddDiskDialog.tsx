// Adding a disk: choose a mounted folder or type one, let the recorder test
// it, confirm its warnings, name it and add it.
import { useState } from 'preact/hooks';
import { Badge, Button, ErrorNotice, Field, KeyValueList, LimitedText, Modal, Notice, Spinner, Switch, useToast } from '../kit';
import { useLatestToken } from '../core/latest';
import { useLoader } from '../core/loaders';
import { formatBytes } from '../core/wasm';
import { useConsoleAccess } from '../core/state';
import { addDiskBody, addNameError, canAddDisk, candidateLine, defaultDiskName, isCandidatePressed, reportFacts, seemsContained } from './addDisk';
import { HowTo } from './HowTo';
import { NAME_LIMIT } from '../common/storage/volumes';
import type { VolumeCandidate, VolumeTest } from '../core/storage/types';

export interface AddDiskDialogProps {
  onClose: () => void;
  onAdded: () => void;
}

export function AddDiskDialog({ onClose, onAdded }: AddDiskDialogProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const candidates = useLoader<VolumeCandidate[]>(() => api.volumeCandidates(), [api]);
  const [path, setPath] = useState('');
  const [create, setCreate] = useState(false);
  // A test report, with the folder it was made for: it stands only while that folder is still the one typed.
  const [answered, setAnswered] = useState<{ path: string; create: boolean; report: VolumeTest } | null>(null);
  const [checking, setChecking] = useState(false);
  // A check whose folder was changed while it ran is dropped when it answers.
  const checks = useLatestToken();
  const [checkError, setCheckError] = useState<{ error: unknown } | null>(null);
  const [ticked, setTicked] = useState<string[]>([]);
  const [typedName, setTypedName] = useState<string | null>(null);
  const [adding, setAdding] = useState(false);
  const [addError, setAddError] = useState<{ error: unknown } | null>(null);

  const forget = () => {
    checks.drop();
    setChecking(false);
    setAnswered(null);
    setTicked([]);
    setCheckError(null);
    setAddError(null);
  };
  const changePath = (next: string) => {
    setPath(next);
    forget();
  };
  const report = answered && answered.path === path.trim() && answered.create === create ? answered.report : null;
  const name = typedName ?? (report ? defaultDiskName(report.path ?? path.trim()) : '');
  const input = { path, name, create, report, ticked, checking };

  const check = async () => {
    const folder = path.trim();
    if (!folder || checking) return;
    forget();
    const current = checks.take();
    setChecking(true);
    try {
      const answer = await api.testVolume(folder, create);
      if (current()) setAnswered({ path: folder, create, report: answer });
    } catch (error) {
      if (current()) setCheckError({ error });
    } finally {
      if (current()) setChecking(false);
    }
  };

  const add = async () => {
    if (!canAddDisk(input) || adding) return;
    setAdding(true);
    setAddError(null);
    try {
      await api.addVolume(addDiskBody(input));
    } catch (error) {
      setAddError({ error });
      setAdding(false);
      return;
    }
    toast('Disk added.');
    onAdded();
    onClose();
  };

  const list = candidates.data;
  return (
    <Modal
      title="Add a disk"
      size="wide"
      onClose={onClose}
      onSubmit={() => void (report ? add() : check())}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={adding} disabled={!canAddDisk(input)}>
            Add disk
          </Button>
        </>
      }
    >
      <p>
        The recorder does not connect to shares or format disks itself. Mount the disk or share on the recorder's computer first, then
        choose its folder here.
      </p>
      <HowTo />
      {list && seemsContained(list) && (
        <Notice tone="warn">
          The recorder runs in a container and can only see folders that were given to it. Add the disk to the container as a volume,
          restart it, and it will appear here.
        </Notice>
      )}
      <Field label="Mounted disks and shares">
        {() =>
          list === undefined ? (
            candidates.error ? <ErrorNotice error={candidates.error} onRetry={candidates.reload} /> : <Spinner />
          ) : list.length === 0 ? (
            <p class="field-hint">The recorder sees no mounted disk or share it could use. Type the folder below.</p>
          ) : (
            <div class="candidates">
              {list.map((c) => (
                <button
                  key={c.path}
                  type="button"
                  class="candidate"
                  aria-pressed={isCandidatePressed(c.path, path.trim())}
                  onClick={() => changePath(c.path)}
                >
                  <span class="candidate-path">{c.path}</span>
                  {c.network && <Badge>Network share</Badge>}
                  {c.read_only && <Badge tone="warn">Read only</Badge>}
                  {c.not_responding && <Badge tone="danger">Not responding</Badge>}
                  {c.volume_id && <Badge>Has a disk</Badge>}
                  <span class="candidate-line">{candidateLine(c, formatBytes)}</span>
                </button>
              ))}
            </div>
          )
        }
      </Field>
      <Field
        label="Folder on the recorder's computer"
        hint="Use a folder inside the disk, such as /mnt/nas/torvena, rather than the disk itself: that folder is there only while the disk is mounted."
      >
        {(id) => (
          <div class="folder-row">
            <input id={id} class="mono" placeholder="/mnt/nas/torvena" value={path} onInput={(e) => changePath(e.currentTarget.value)} />
            {/* Until there is a report this is the form's main step, so Enter checks the folder. */}
            <Button type={report ? 'button' : 'submit'} disabled={!path.trim()} onClick={report ? () => void check() : undefined}>
              Check this folder
            </Button>
          </div>
        )}
      </Field>
      <Switch
        label="Make this folder if it is not there"
        checked={create}
        onChange={(on) => {
          setCreate(on);
          forget();
        }}
      />
      {checking && (
        <p class="checking">
          <Spinner /> Writing a test file and reading it back…
        </p>
      )}
      {checkError && <ErrorNotice error={checkError.error} onRetry={() => void check()} />}
      {report && (
        <div class="test-report">
          {report.refusals.map((r) => (
            <Notice key={r.code} tone="danger">
              {r.message}
            </Notice>
          ))}
          <KeyValueList rows={reportFacts(report, formatBytes)} />
          {report.warnings.length > 0 && (
            <fieldset class="warnings">
              <legend>Confirm each of these before the disk is added:</legend>
              {report.warnings.map((w) => (
                <label key={w.code} class="check">
                  <input
                    type="checkbox"
                    checked={ticked.includes(w.code)}
                    onChange={(e) => {
                      const on = e.currentTarget.checked;
                      setTicked((list) => (on ? [...list, w.code] : list.filter((c) => c !== w.code)));
                    }}
                  />
                  {w.message}
                </label>
              ))}
            </fieldset>
          )}
          {report.ok && (
            <Notice>
              The recorder checks this disk every few seconds. If it goes away, the few seconds before the recorder notices may be recorded
              onto the computer's own disk instead; How to shows how to prevent that.
            </Notice>
          )}
          {report.ok && (
            <Field label="Name" hint="How the disk is called in the console." error={addNameError(name)}>
              {(id) => (
                <LimitedText id={id} placeholder={defaultDiskName(report.path ?? path.trim())} limit={NAME_LIMIT} value={name} onChange={setTypedName} />
              )}
            </Field>
          )}
        </div>
      )}
      {addError && <ErrorNotice error={addError.error} />}
    </Modal>
  );
}

