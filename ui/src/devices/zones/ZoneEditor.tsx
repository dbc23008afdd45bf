// Drawing a camera's detection zones and privacy masks on its still, and
// saving them in one request against the revision they were loaded at.
import { useEffect, useRef, useState } from 'preact/hooks';
import { checkedAddress, objectAddress, releaseObjectAddress } from '../../core/address';
import type { ZoneKind, ZoneSet } from '../../core/api';
import { errorStatus, isMissingEndpoint } from '../../core/errors';
import { useConsoleAccess, type CameraView } from '../../core/state';
import { Button, ConfirmDialog, ErrorNotice, LimitedText, Modal, Notice, SidePanel, Spinner, Switch, isTypingTarget, usePhoneLayout, useToast } from '../../kit';
import { cameraPageLink } from '../../core/cameraDrawerRules';
import { refreshPrivacyCovers } from '../../common/live/covers/store';
import { area, MIN_AREA, midpoint, normalise, type Point } from './geometry';
import { MaskingNote } from './MaskingNote';
import { cameraInvolved, cameraText, hasMask, isDirty, KIND_LABELS, KINDS, maskChange, newKey, saveConfirmation, shapesOf, toZones, type Shape } from './shapes';
import { ZonePicture, type Drawing } from './ZonePicture';
import './zones.css';

export interface ZoneEditorProps {
  camera: Pick<CameraView, 'id' | 'name' | 'host' | 'hasPtz'>;
  initial: ZoneSet;
  onClose: () => void;
  onSaved: (saved: ZoneSet) => void;
}

const POLL_MS = 2_000;
const POLL_FOR_MS = 30_000;
const CLOSE_PX = 6;

type Confirm = 'save' | 'ask' | 'discard' | null;

export function ZoneEditor({ camera, initial, onClose, onSaved }: ZoneEditorProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const phone = usePhoneLayout();
  const [doc, setDoc] = useState(initial);
  const [saved, setSaved] = useState(() => shapesOf(initial));
  const [working, setWorking] = useState(saved);
  const [masking, setMasking] = useState(initial.camera_masking ?? { state: 'unknown' as const });
  const [selected, setSelected] = useState<string | null>(null);
  const [corner, setCorner] = useState<number | null>(null);
  const [drawing, setDrawing] = useState<Drawing | null>(null);
  const [hover, setHover] = useState<Point | null>(null);
  const [hint, setHint] = useState('');
  const [confirm, setConfirm] = useState<Confirm>(null);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<unknown>(null);
  const [conflict, setConflict] = useState(false);
  const [deadline, setDeadline] = useState(0);
  const [gaveUp, setGaveUp] = useState(false);
  const [still, setStill] = useState<string | null>(null);
  const [stillFailed, setStillFailed] = useState(false);
  const [picture, setPicture] = useState(0);
  const [natural, setNatural] = useState<{ w: number; h: number } | null>(null);

  const maxZones = doc.limits?.max_zones ?? 16;
  const maxPoints = doc.limits?.max_points ?? 32;
  const dirty = isDirty(working, saved);
  const change = maskChange(working, saved);
  const link = cameraPageLink(camera.host);

  // The still to draw on; the last one stays until a new one arrives.
  useEffect(() => {
    let gone = false;
    let url: string | null;
    api.snapshot(camera.id).then(
      (blob) => {
        if (gone) return;
        url = objectAddress(blob);
        const fresh = url;
        setStill((old) => {
          if (old) releaseObjectAddress(old);
          return fresh;
        });
        setStillFailed(false);
      },
      () => !gone && setStillFailed(true),
    );
    return () => {
      gone = true;
    };
  }, [api, camera.id, picture]);

  const startPoll = () => {
    setGaveUp(false);
    setDeadline(Date.now() + POLL_FOR_MS);
  };

  useEffect(() => {
    if (!deadline) return;
    const timer = setInterval(async () => {
      if (Date.now() > deadline) {
        setDeadline(0);
        setGaveUp(true);
        return;
      }
      try {
        const next = (await api.cameraZones(camera.id)).camera_masking ?? { state: 'unknown' as const };
        setMasking(next);
        if (next.state !== 'checking') {
          setDeadline(0);
          refreshPrivacyCovers();
        }
      } catch {
        // A failed read is tried again at the next tick.
      }
    }, POLL_MS);
    return () => clearInterval(timer);
  }, [deadline, api, camera.id]);

  const ask = async () => {
    try {
      const answer = await api.checkCameraMasks(camera.id);
      setMasking(answer.camera_masking ?? { state: 'unknown' });
      startPoll();
    } catch (failure) {
      if (isMissingEndpoint(failure)) setGaveUp(true);
      else throw failure;
    }
  };

  // A camera not yet asked, without masks, is asked at once; one being asked is followed.
  const opened = useRef(false);
  useEffect(() => {
    if (opened.current) return;
    opened.current = true;
    if (masking.state === 'checking') startPoll();
    else if (masking.state === 'unknown' && !hasMask(saved)) ask().catch(() => setGaveUp(true));
  }, []);

  const apply = (set: ZoneSet) => {
    const shapes = shapesOf(set);
    setDoc(set);
    setSaved(shapes);
    setWorking(shapes);
    setMasking(set.camera_masking ?? { state: 'unknown' });
    if (!shapes.some((s) => s.key === selected)) setSelected(null);
  };

  const save = async () => {
    setSaving(true);
    setError(null);
    try {
      const answer = await api.setCameraZones(camera.id, { zones: toZones(working), revision: doc.revision });
      apply(answer);
      toast('Zones and masks saved');
      onSaved(answer);
      refreshPrivacyCovers();
      if (answer.camera_masking?.state === 'checking') startPoll();
    } catch (failure) {
      if (errorStatus(failure) === 409) setConflict(true);
      throw failure;
    } finally {
      setSaving(false);
    }
  };

  const onSave = () => {
    if (cameraInvolved(change, masking.state) || change.added > 0) return setConfirm('save');
    save().catch((failure) => errorStatus(failure) !== 409 && setError(failure));
  };

  const loadAgain = async () => {
    try {
      apply(await api.cameraZones(camera.id));
      setConflict(false);
      setDrawing(null);
    } catch (failure) {
      setError(failure);
    }
  };

  const askFirst = () => (hasMask(saved) ? setConfirm('ask') : ask().catch(setError));

  const close = () => {
    if (confirm) return;
    if (drawing) return setDrawing(null);
    if (dirty) return setConfirm('discard');
    onClose();
  };

  const startDrawing = (kind: ZoneKind) => {
    setDrawing((d) => ({ kind, points: d?.points ?? [] }));
    setSelected(null);
    setCorner(null);
    setHint('');
  };

  const addCorner = (p: Point, box: DOMRect) => {
    setDrawing((d) => {
      if (!d) return d;
      const last = d.points.at(-1);
      if (last && Math.hypot((p[0] - last[0]) * box.width, (p[1] - last[1]) * box.height) < CLOSE_PX) return d;
      if (d.points.length >= maxPoints) {
        setHint(`A shape can have at most ${maxPoints} corners.`);
        return d;
      }
      return { ...d, points: [...d.points, p] };
    });
  };

  const finish = () => {
    if (!drawing) return;
    if (drawing.points.length < 3) return setHint('A shape needs at least 3 corners.');
    if (area(drawing.points) < MIN_AREA) return setHint('The shape is too small to cover anything.');
    const shape: Shape = { key: newKey(), kind: drawing.kind, name: '', points: drawing.points, enabled: true };
    setWorking((w) => [...w, shape]);
    setDrawing(null);
    setSelected(shape.key);
    setCorner(null);
    setHint('');
  };

  const update = (key: string, change: Partial<Shape>) => setWorking((w) => w.map((s) => (s.key === key ? { ...s, ...change } : s)));

  const removeCorner = () => {
    const shape = working.find((s) => s.key === selected);
    if (!shape || corner == null) return;
    if (shape.points.length <= 3) return setHint('A shape needs at least 3 corners.');
    update(shape.key, { points: shape.points.filter((_, i) => i !== corner) });
    setCorner(null);
  };

  const insertCorner = (key: string, after: number) => {
    const shape = working.find((s) => s.key === key);
    if (!shape) return;
    const p = midpoint(shape.points[after], shape.points[(after + 1) % shape.points.length]);
    update(key, { points: [...shape.points.slice(0, after + 1), p, ...shape.points.slice(after + 1)] });
    setCorner(after + 1);
  };

  const keys = useRef<(e: KeyboardEvent) => void>(() => {});
  keys.current = (e: KeyboardEvent) => {
    if (confirm || isTypingTarget(e) || e.ctrlKey || e.altKey || e.metaKey) return;
    if (drawing) {
      if (e.key === 'Enter') finish();
      else if (e.key === 'Backspace') setDrawing({ ...drawing, points: drawing.points.slice(0, -1) });
      else return;
      e.preventDefault();
      return;
    }
    const shape = working.find((s) => s.key === selected);
    if (!shape || corner == null) return;
    const step = e.shiftKey ? 0.02 : 0.005;
    const moves: Record<string, [number, number]> = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step] };
    if (e.key === 'Delete' || e.key === 'Backspace') removeCorner();
    else if (moves[e.key]) {
      const [dx, dy] = moves[e.key];
      update(shape.key, { points: shape.points.map((p, i) => (i === corner ? normalise([p[0] + dx, p[1] + dy]) : p)) });
    } else return;
    e.preventDefault();
  };
  useEffect(() => {
    const listener = (e: KeyboardEvent) => keys.current(e);
    window.addEventListener('keydown', listener);
    return () => window.removeEventListener('keydown', listener);
  }, []);

  const full = doc.reference?.full;
  const aspect = natural ? natural.w / natural.h : full ? full.width / full.height : 16 / 9;
  const low = doc.reference?.low;
  const coverage = doc.detection?.coverage;
  const atLimit = working.length >= maxZones;
  const current = working.find((s) => s.key === selected);
  const confirmation = saveConfirmation(camera.name, masking.state, change);

  const title = `Zones and privacy masks: ${camera.name}`;
  const saveButton = (
    <Button variant="primary" busy={saving} disabled={!dirty || drawing != null || conflict} onClick={onSave}>
      Save
    </Button>
  );
  const content = (
    <>
      <div class="zone-editor">
        <div class="zone-main">
          {still ? (
            <div class="zone-frame">
              <img class="zone-measure" src={checkedAddress(still)} alt="" hidden onLoad={(e) => setNatural({ w: e.currentTarget.naturalWidth, h: e.currentTarget.naturalHeight })} />
              <ZonePicture
                still={still}
                name={camera.name}
                aspect={aspect}
                shapes={working}
                selected={selected}
                corner={corner}
                drawing={drawing}
                hover={hover}
                maxPoints={maxPoints}
                onHover={setHover}
                onAddCorner={addCorner}
                onFinish={finish}
                onSelect={(key, c = null) => {
                  setSelected(key);
                  setCorner(c);
                }}
                onChange={(key, points) => update(key, { points })}
                onInsertCorner={insertCorner}
              />
            </div>
          ) : stillFailed ? (
            <p class="zone-note">No picture yet. The camera has to be online to draw on its picture.</p>
          ) : (
            <Spinner />
          )}
          {drawing ? (
            <div class="zone-tools">
              <span>
                {`${KIND_LABELS[drawing.kind]}: ` +
                  (phone
                    ? 'tap the picture to add corners, then Finish shape.'
                    : 'click the picture to add corners. Click the first corner, double-click or press Enter to finish.')}
              </span>
              <Button small disabled={drawing.points.length < 3} onClick={finish}>
                Finish shape
              </Button>
              <Button small disabled={drawing.points.length === 0} onClick={() => setDrawing({ ...drawing, points: drawing.points.slice(0, -1) })}>
                Undo corner
              </Button>
              <Button small onClick={() => setDrawing(null)}>
                Cancel shape
              </Button>
            </div>
          ) : (
            <div class="zone-tools">
              {KINDS.map((kind) => (
                <Button key={kind} small disabled={!still || atLimit} onClick={() => startDrawing(kind)}>
                  {KIND_LABELS[kind]}
                </Button>
              ))}
              {current && corner != null && (
                <Button small disabled={current.points.length <= 3} onClick={removeCorner}>
                  Remove corner
                </Button>
              )}
            </div>
          )}
          {hint && <p class="zone-hint">{hint}</p>}
          {atLimit && <p class="zone-hint">{`A camera can have at most ${maxZones} zones and masks.`}</p>}
          <p class="zone-note">
            Areas already blacked out show black here. To move a mask, drag its corners; save and take a new picture to check.{' '}
            <Button small variant="ghost" onClick={() => setPicture((n) => n + 1)}>
              New picture
            </Button>
          </p>
          {stillFailed && still && <p class="zone-note">The camera did not give a new picture; this is the last one.</p>}
          {coverage === 'off' && (
            <Notice>Local detection is off, so zones do nothing yet. Turn it on in Extensions. Privacy masks work either way.</Notice>
          )}
          {coverage === 'no_event_source' && (
            <Notice>
              This camera reports no events, so the recorder never looks at its video and zones have nothing to act on. Privacy masks work
              either way.
            </Notice>
          )}
          {camera.hasPtz && (
            <Notice tone="warn">
              This camera can move. Zones and masks are fixed to the picture, so they are only right for where the camera points now.
            </Notice>
          )}
          {doc.reference?.aspect_mismatch && full && low && (
            <Notice tone="warn">{`This camera's two streams have different shapes (${full.width}×${full.height} and ${low.width}×${low.height}). You are drawing on the full quality picture; detection reads the low quality one, where a shape can sit a little differently.`}</Notice>
          )}
          {conflict && (
            <Notice tone="warn">
              Someone else changed these while you were drawing. Load them again.{' '}
              <Button small onClick={() => void loadAgain()}>
                Load again
              </Button>
            </Notice>
          )}
          {error != null && <ErrorNotice error={error} />}
          <p class="zone-note">
            Watch only here: the recorder's own detection raises events (people, vehicles, animals, objects such as a bag) only for things
            standing in these zones. Ignore here: it raises none for things standing in these. A thing counts as standing where its feet or
            wheels are. Things outside are still seen and recorded; they just raise no event.
          </p>
          <p class="zone-note">
            Zones work on what the recorder's own detection sees. Events the camera reports itself, such as its own motion or person
            detection, carry no position, so the recorder cannot tell where they happened. To limit those, set the area on the camera's own
            page.{' '}
            {link && (
              <a href={checkedAddress(link, null)} target="_blank" rel="noopener noreferrer">
                Open camera settings
              </a>
            )}
          </p>
        </div>
        <aside class="zone-side">
          {working.length === 0 ? (
            <p class="zone-note">Nothing drawn yet. Choose what to draw under the picture. Without zones, detection watches the whole picture.</p>
          ) : (
            <ul class="zone-list">
              {working.map((s, i) => (
                <li key={s.key} class={s.key === selected ? 'selected' : undefined}>
                  <button type="button" class={`zone-swatch ${s.kind}`} aria-label={`Select shape ${i + 1}`} onClick={() => setSelected(s.key)}>
                    {i + 1}
                  </button>
                  <div class="zone-row">
                    <LimitedText
                      value={s.name}
                      limit={40}
                      placeholder="Name (optional)"
                      aria-label={`Name of shape ${i + 1}`}
                      onChange={(name) => update(s.key, { name })}
                    />
                    <span class="zone-kind">{KIND_LABELS[s.kind] + (s.enabled ? '' : ' · switched off')}</span>
                  </div>
                  <Switch label={`Shape ${i + 1} on`} checked={s.enabled} onChange={(on) => update(s.key, { enabled: on })} />
                  <Button
                    small
                    variant="ghost"
                    onClick={() => {
                      setWorking((w) => w.filter((x) => x.key !== s.key));
                      if (selected === s.key) setSelected(null);
                    }}
                  >
                    Remove
                  </Button>
                </li>
              ))}
            </ul>
          )}
          <MaskingNote
            masking={masking}
            polling={deadline > 0}
            gaveUp={gaveUp}
            savedMasks={hasMask(saved)}
            settingsLink={link}
            onAsk={askFirst}
          />
          {(hasMask(working) || hasMask(saved)) && (
            <p class="zone-note">
              Pictures already sent to a phone, by email, to other services or in an export are not changed. Stored event pictures of this
              camera are blacked out again in the background; with many events this can take a few hours. Close-up pictures of vehicles that
              are already stored are not changed, and neither are pictures the assistant already keeps in its memory or in conversations.
            </p>
          )}
        </aside>
      </div>
      {confirm === 'save' && (
        <ConfirmDialog title={confirmation.title} confirm={confirmation.button} onClose={() => setConfirm(null)} onConfirm={save}>
          {confirmation.body.map((text) => (
            <p key={text}>{text}</p>
          ))}
        </ConfirmDialog>
      )}
      {confirm === 'ask' && (
        <ConfirmDialog title="Black these areas out on the camera too?" confirm="Ask and black out" onClose={() => setConfirm(null)} onConfirm={ask}>
          {cameraText(camera.name, masking.state, null)}
        </ConfirmDialog>
      )}
      {confirm === 'discard' && (
        <ConfirmDialog danger title="Discard your changes?" confirm="Discard changes" onClose={() => setConfirm(null)} onConfirm={onClose}>
          The shapes you drew or changed since the last save are lost.
        </ConfirmDialog>
      )}
    </>
  );
  // On phones the editor takes the whole screen, with Save in its header.
  if (phone) {
    return (
      <SidePanel edge="bottom" title={title} onClose={close} actions={saveButton}>
        {content}
      </SidePanel>
    );
  }
  return (
    <Modal
      title={title}
      size="extra-wide"
      onClose={close}
      footer={
        <>
          {dirty && <span class="zone-unsaved">Unsaved changes</span>}
          <Button onClick={close}>Close</Button>
          {saveButton}
        </>
      }
    >
      {content}
    </Modal>
  );
}
