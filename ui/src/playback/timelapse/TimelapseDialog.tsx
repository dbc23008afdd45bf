// "Make a time-lapse": a period of one camera's recording compressed to a
// chosen length. The recorder puts it together from the key frames it has;
// the dialog asks, follows the making, and offers the download, keeping it
// and a public link.
import { useState } from 'preact/hooks';
import { ClipLinkDialog } from '../../common/ClipLinkDialog';
import { downloadClip } from '../../common/clipFiles';
import { KeepSwitch } from '../../common/ExportClipDialog';
import { PrivacyClipNote } from '../../common/PrivacyClipNote';
import { errorMessage } from '../../core/errors';
import { useNow } from '../../core/loaders';
import { useConsoleAccess, type CameraView } from '../../core/state';
import { Button, Field, Modal, Notice, Spinner } from '../../kit';
import {
  DEFAULT_LENGTH,
  isHevc,
  LENGTH_CHOICES,
  openingChoice,
  PERIOD_CHOICES,
  periodOf,
  periodProblem,
  periodSummary,
  readyText,
  skippedText,
  toLocalField,
  type MarkedRange,
  type PeriodChoice,
} from './timelapseRules';
import { useTimelapseJob } from './useTimelapseJob';
import './timelapse.css';

export type { MarkedRange };

export interface TimelapseDialogProps {
  cam: Pick<CameraView, 'id' | 'name'>;
  /** Both clip marks, when set. */
  range: MarkedRange | null;
  /** The playhead; null while live. */
  positionMs: number | null;
  onClose: () => void;
}

// The custom fields and "Last 12 hours" move with the clock; a minute is as fine as they show.
const CLOCK_MS = 15_000;

export function TimelapseDialog({ cam, range, positionMs, onClose }: TimelapseDialogProps) {
  const { api, can } = useConsoleAccess();
  const now = useNow(CLOCK_MS);
  const [opening] = useState(() => openingChoice(range, positionMs, Date.now()));
  const [choice, setChoice] = useState<PeriodChoice>(opening.choice);
  const [from, setFrom] = useState(opening.from);
  const [to, setTo] = useState(opening.to);
  const [length, setLength] = useState(DEFAULT_LENGTH);
  const [downloading, setDownloading] = useState(false);
  const [downloadError, setDownloadError] = useState<string | null>(null);
  const [linking, setLinking] = useState(false);
  const job = useTimelapseJob(api);
  const { phase, clip } = job;

  const period = periodOf(choice, { from, to }, now);
  const problem = periodProblem(period, now);
  const asking = phase === 'idle' || phase === 'starting' || phase === 'failed';

  const make = () => {
    if (!asking) return;
    const at = Date.now();
    const chosen = periodOf(choice, { from, to }, at);
    if (periodProblem(chosen, at) !== null) return;
    setDownloadError(null);
    void job.make(cam.id, {
      range_started_at: new Date(chosen.fromMs!).toISOString(),
      range_ended_at: new Date(chosen.toMs!).toISOString(),
      target_seconds: Number(length),
    });
  };

  const download = async () => {
    if (!clip || downloading) return;
    setDownloading(true);
    setDownloadError(null);
    try {
      await downloadClip(api, { id: clip.id, label: clip.label });
    } catch (failure) {
      setDownloadError(errorMessage(failure));
    } finally {
      setDownloading(false);
    }
  };

  if (linking && clip)
    return <ClipLinkDialog clip={{ ...clip, camera_id: clip.camera_id || cam.id }} onClose={() => setLinking(false)} />;

  let primary = null;
  if (phase === 'ready' && can('clip.download'))
    primary = (
      <Button variant="primary" busy={downloading} onClick={() => void download()}>
        Download
      </Button>
    );
  else if (phase === 'lost')
    primary = (
      <Button variant="primary" onClick={job.checkAgain}>
        Check again
      </Button>
    );
  else if (asking)
    primary = (
      <Button variant="primary" type="submit" busy={phase === 'starting'} disabled={problem !== null}>
        {phase === 'failed' ? 'Try again' : 'Make time-lapse'}
      </Button>
    );

  const error = job.error ?? downloadError;
  return (
    <Modal
      title={`Make a time-lapse of ${cam.name}`}
      onClose={onClose}
      onSubmit={make}
      footer={
        <>
          <Button onClick={onClose}>{phase === 'idle' || phase === 'failed' || phase === 'older' ? 'Cancel' : 'Close'}</Button>
          {primary}
        </>
      }
    >
      {phase === 'older' && <Notice tone="warn">This recorder's software is older and cannot make time-lapses yet.</Notice>}
      {asking && (
        <>
          <Field label="Time">
            {(id) => (
              <select id={id} class="input" value={choice} onChange={(e) => setChoice(e.currentTarget.value as PeriodChoice)}>
                {PERIOD_CHOICES.map((c) => (
                  <option key={c.value} value={c.value}>
                    {c.label}
                  </option>
                ))}
              </select>
            )}
          </Field>
          {choice === 'custom' && (
            <div class="timelapse-custom">
              <Field label="From">
                {(id) => <input id={id} class="input" type="datetime-local" value={from} max={to || undefined} onInput={(e) => setFrom(e.currentTarget.value)} />}
              </Field>
              <Field label="To">
                {(id) => (
                  <input id={id} class="input" type="datetime-local" value={to} min={from || undefined} max={toLocalField(now)} onInput={(e) => setTo(e.currentTarget.value)} />
                )}
              </Field>
            </div>
          )}
          {problem !== null ? (
            <p class="field-error" role="alert">
              {problem}
            </p>
          ) : (
            <p class="muted">{periodSummary(period.fromMs!, period.toMs!)}</p>
          )}
          <Field label="Length">
            {(id) => (
              <select id={id} class="input" value={length} onChange={(e) => setLength(e.currentTarget.value)}>
                {LENGTH_CHOICES.map((c) => (
                  <option key={c.value} value={c.value}>
                    {c.label}
                  </option>
                ))}
              </select>
            )}
          </Field>
          <p class="muted">
            A time-lapse is put together from the whole frames the camera already sent (key frames). Nothing is re-encoded. How smooth it looks depends on how often this camera sends one: with a long key-frame interval or a "smart" codec setting it will be jumpy, and it may come out shorter than you asked.
          </p>
          <p class="muted">
            It is made from the low-quality recording when there is one. The video keeps the camera's format; an H.265 time-lapse does not play in every browser, but the download plays in VLC.
          </p>
        </>
      )}
      {phase !== 'older' && <PrivacyClipNote cameraId={cam.id} />}
      {phase === 'working' && <Making job={job} />}
      {phase === 'ready' && clip && (
        <>
          <Notice tone="ok">{readyText(clip)}</Notice>
          {skippedText(clip.timelapse?.skipped_segments) && <p class="muted">{skippedText(clip.timelapse?.skipped_segments)}</p>}
          {isHevc(clip.timelapse?.codec) && <p class="muted">This time-lapse is H.265, which not every browser plays. The download plays in VLC.</p>}
          {clip.kind && can('clip.create') && <KeepSwitch clip={{ ...clip, camera_id: clip.camera_id || cam.id }} onKept={job.replaceClip} />}
          {clip.share_count !== undefined && can('clip.share') && (
            <section>
              <h3>Show it to someone</h3>
              <p class="muted">Create a link that anyone can open to watch and download this time-lapse, without an account.</p>
              <Button onClick={() => setLinking(true)}>Create a link</Button>
            </section>
          )}
        </>
      )}
      {error && <Notice tone="danger">{error}</Notice>}
    </Modal>
  );
}

function Making({ job }: { job: ReturnType<typeof useTimelapseJob> }) {
  const percent = Math.round((job.clip?.progress ?? 0) * 100);
  return (
    <section class="timelapse-making">
      <p>
        <Spinner /> <span>{job.clip?.stage || 'Being made'}</span> <span class="muted">{`${percent}%`}</span>
      </p>
      <progress max={100} value={percent} aria-label="Time-lapse made so far" />
      <p class="muted">You can close this. It will be under Storage, Clips when it is ready.</p>
      <Button busy={job.cancelling} onClick={() => void job.cancel()}>
        Cancel time-lapse
      </Button>
    </section>
  );
}
