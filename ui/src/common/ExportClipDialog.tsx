// "Export clip": asks the recorder for a clip of a camera, follows its
// preparation, and offers the download, keeping it, and a public link.
import { useEffect, useRef, useState } from 'preact/hooks';
import type { Clip } from '../core/storage/types';
import type { CameraView } from '../core/state';
import { useConsoleAccess } from '../core/state';
import { checkedAddress } from '../core/address';
import { errorMessage } from '../core/errors';
import { formatSpan } from '../core/wasm';
import { Button, KeyValueList, Modal, Notice, Spinner, Switch, dayLabel, timeLabel } from '../kit';
import { ClipLinkDialog } from './ClipLinkDialog';
import { clipFileName, downloadClip } from './clipFiles';
import { clipErrorText, clipLabel, nextFollowDelay } from './clipExport';
import { PrivacyClipNote } from './PrivacyClipNote';

export type ClipSource =
  | { kind: 'event'; cam: CameraView; eventId: string; atMs: number; label: string }
  | { kind: 'range'; cam: CameraView; startMs: number; endMs: number }
  | { kind: 'around'; cam: CameraView; atMs: number };

type Stage = 'idle' | 'working' | 'ready' | 'failed' | 'slow';
const KEEP_FIELDS = ['kept', 'kept_by_name', 'kept_at', 'expires_at'] as const;
const NOT_MADE = 'The recorder could not make this clip.';

export function ExportClipDialog({ source, onClose }: { source: ClipSource; onClose: () => void }) {
  const { api, can } = useConsoleAccess();
  const [before, setBefore] = useState(30);
  const [after, setAfter] = useState(30);
  const [stage, setStage] = useState<Stage>('idle');
  const [error, setError] = useState<string | null>(null);
  const [clip, setClip] = useState<Clip | null>(null);
  const [eventDownload, setEventDownload] = useState<string | null>(null);
  const [downloading, setDownloading] = useState(false);
  const [linking, setLinking] = useState(false);
  const live = useRef(true);
  const keepChangedAt = useRef(0);
  useEffect(() => () => void (live.current = false), []);

  const startMs = source.kind === 'range' ? source.startMs : source.kind === 'around' ? source.atMs - before * 1000 : source.atMs;
  const lengthMs = source.kind === 'range' ? source.endMs - source.startMs : source.kind === 'around' ? (before + after) * 1000 : null;
  const camName = source.cam?.name || 'Unknown camera';
  const canRetry = stage === 'idle' || stage === 'failed';

  const follow = async (id: string) => {
    const started = Date.now();
    for (;;) {
      const asked = Date.now();
      const answer = await api.clip(id);
      if (!live.current) return;
      setClip((shown) => {
        if (!shown || keepChangedAt.current < asked) return answer;
        const kept = { ...answer } as Record<string, unknown>;
        for (const key of KEEP_FIELDS) kept[key] = (shown as unknown as Record<string, unknown>)[key];
        return kept as unknown as Clip;
      });
      if (answer.state === 'ready') return setStage('ready');
      if (answer.state !== 'requested' && answer.state !== 'preparing') {
        setError(answer.failure_reason || NOT_MADE);
        return setStage('failed');
      }
      const delay = nextFollowDelay(Date.now() - started);
      if (delay === null) return setStage('slow');
      await new Promise((done) => setTimeout(done, delay));
      if (!live.current) return;
    }
  };

  const run = async (work: () => Promise<void>) => {
    setStage('working');
    setError(null);
    try {
      await work();
    } catch (failure) {
      if (!live.current) return;
      setError(clipErrorText(failure));
      setStage('failed');
    }
  };

  const exportClip = () =>
    run(async () => {
      let id: string;
      if (source.kind === 'event') {
        const answer = await api.createEventClip(source.eventId);
        setEventDownload(answer.download_url ?? null);
        id = answer.clip.id;
      } else {
        const endMs = source.kind === 'range' ? source.endMs : source.atMs + after * 1000;
        const made = await api.createClip({
          camera_id: source.cam.id,
          range_started_at: new Date(startMs).toISOString(),
          range_ended_at: new Date(endMs).toISOString(),
          label: clipLabel(source.cam.name, startMs),
        });
        id = made.id;
      }
      await follow(id);
    });

  const download = async () => {
    if (!clip || downloading) return;
    setDownloading(true);
    setError(null);
    try {
      await downloadClip(api, clip.kind ? { id: clip.id, label: clip.label } : clip);
    } catch (failure) {
      if (live.current) setError(errorMessage(failure));
    } finally {
      if (live.current) setDownloading(false);
    }
  };

  const refresh = async () => {
    if (!clip) return;
    try {
      const answer = await api.clip(clip.id);
      if (live.current) setClip((shown) => ({ ...answer, download_url: answer.download_url ?? shown?.download_url }));
    } catch {
      // The shown clip stays as it was.
    }
  };

  if (linking && clip)
    return (
      <ClipLinkDialog
        clip={{ ...clip, camera_id: clip.camera_id || source.cam?.id }}
        onClose={() => setLinking(false)}
        onChanged={() => void refresh()}
      />
    );

  const plainLink = checkedAddress(clip && !clip.kind ? (clip.download_url ?? eventDownload) : null);
  let primary;
  if (stage === 'ready')
    primary =
      plainLink ? (
        <a class="btn btn-primary" href={plainLink} download={clipFileName(clip!)}>
          Download clip
        </a>
      ) : (
        <Button variant="primary" busy={downloading} onClick={() => void download()}>
          Download clip
        </Button>
      );
  else if (stage === 'slow')
    primary = (
      <Button variant="primary" onClick={() => void run(() => follow(clip!.id))}>
        Check again
      </Button>
    );
  else
    primary = (
      <Button variant="primary" busy={stage === 'working'} onClick={() => void exportClip()}>
        {stage === 'failed' ? 'Try again' : 'Export'}
      </Button>
    );

  const facts = [
    { label: source.kind === 'event' ? 'Event time' : 'Starts', value: `${dayLabel(startMs)}, ${timeLabel(startMs)}` },
    ...(lengthMs !== null ? [{ label: 'Length', value: formatSpan(lengthMs) }] : []),
  ];

  return (
    <Modal
      title="Export clip"
      description={source.kind === 'event' ? `${source.label} · ${camName}` : camName}
      onClose={onClose}
      footer={
        <>
          <Button onClick={onClose}>{canRetry ? 'Cancel' : 'Close'}</Button>
          {primary}
        </>
      }
    >
      <KeyValueList rows={facts} />
      {source.kind === 'around' && canRetry && (
        <>
          <Slider label={`Before the playhead: ${before}s`} value={before} onChange={setBefore} />
          <Slider label={`After the playhead: ${after}s`} value={after} onChange={setAfter} />
          <p class="muted">For an exact range, mark the start and end on the timeline with I and O first.</p>
        </>
      )}
      {source.kind === 'event' && stage === 'idle' && <p class="muted">The clip covers the moments before and after the event.</p>}
      <PrivacyClipNote cameraId={source.cam?.id} />
      {stage === 'working' && (
        <p>
          <Spinner /> Preparing the clip
        </p>
      )}
      {stage === 'slow' && (
        <Notice tone="warn">This is taking longer than usual. You can close this; the clip will be under Storage, Clips when it is ready.</Notice>
      )}
      {stage === 'ready' && <Notice tone="ok">The clip is ready to download.</Notice>}
      {error && <Notice tone="danger">{error}</Notice>}
      {clip?.kind && stage !== 'failed' && can('clip.create') && (
        <KeepSwitch
          clip={{ ...clip, camera_id: clip.camera_id || source.cam?.id }}
          onKept={(answer) => {
            keepChangedAt.current = Date.now();
            setClip((shown) => ({ ...answer, download_url: answer.download_url ?? shown?.download_url }));
          }}
        />
      )}
      {stage === 'ready' && clip && clip.share_count !== undefined && can('clip.share') && (
        <section>
          <h3>Show it to someone</h3>
          <p class="muted">Create a link that anyone can open to watch and download this clip, without an account.</p>
          <Button onClick={() => setLinking(true)}>Create a link</Button>
        </section>
      )}
    </Modal>
  );
}

function Slider({ label, value, onChange }: { label: string; value: number; onChange: (n: number) => void }) {
  return (
    <label class="field">
      <span class="field-label">{label}</span>
      <input type="range" min={5} max={300} step={5} value={value} onInput={(e) => onChange(Number(e.currentTarget.value))} />
    </label>
  );
}

export function KeepSwitch({ clip, onKept }: { clip: Clip; onKept: (clip: Clip) => void }) {
  const { api } = useConsoleAccess();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const expires = clip.expires_at ? Date.parse(clip.expires_at) : NaN;
  const text = clip.kept
    ? 'Kept until you release it. It stays even after the recording it was cut from is removed, but not if the camera itself is removed from the recorder.'
    : Number.isFinite(expires)
      ? `The recorder removes this clip on ${dayLabel(expires)}. Keep it to hold on to it.`
      : 'The recorder removes this clip after 7 days. Keep it to hold on to it.';
  const toggle = async (kept: boolean) => {
    setBusy(true);
    setError(null);
    try {
      onKept(await api.patchClip(clip.id, { kept }));
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setBusy(false);
    }
  };
  return (
    <section>
      <h3>Keep on the recorder</h3>
      <Switch label="Keep on the recorder" checked={!!clip.kept} disabled={busy} onChange={(kept) => void toggle(kept)} />
      <p class="muted">{text}</p>
      {error && <Notice tone="danger">{error}</Notice>}
    </section>
  );
}
