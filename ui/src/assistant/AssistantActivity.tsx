// What the assistant looked into by itself, oldest first, with a way to reply
// about an entry in a new chat.
import { Fragment } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { checkedAddress } from '../core/address';
import { useLoader } from '../core/loaders';
import { useSnapshot } from '../core/snapshots';
import { useConsoleAccess, useConsoleCameras, useConsoleNavigation } from '../core/state';
import { Button, EmptyState, Spinner, dayLabel, shortTime } from '../kit';
import { activityEntries, replyText, type ActivityEntry } from './activity';
import { chatStore } from '../core/chat/chatStore';
import { NEW } from '../core/chat/chatTypes';

export const ACTIVITY_MS = 30_000;
const LIMIT = 60;

function Still({ cameraId, atMs, onOpen }: { cameraId: string; atMs: number; onOpen: () => void }) {
  const src = useSnapshot(cameraId, { atMs, width: 320 });
  return (
    <button type="button" class="activity-still" aria-label="Open in playback" onClick={onOpen}>
      {src ? <img src={checkedAddress(src)} alt="" /> : <Spinner />}
    </button>
  );
}

function Entry({ entry }: { entry: ActivityEntry }) {
  const { api } = useConsoleAccess();
  const { camera } = useConsoleCameras();
  const { openPlayback, goAssistant } = useConsoleNavigation();
  const [replying, setReplying] = useState(false);
  const [reply, setReply] = useState('');
  const cam = camera(entry.cameraId);
  const send = () => {
    if (!reply.trim()) return;
    const message = replyText(entry, reply, camera, dayLabel(entry.atMs), shortTime(entry.atMs));
    chatStore.newChat();
    goAssistant('chat', null);
    void chatStore.sendChat(api, NEW, { text: message });
    setReply('');
    setReplying(false);
  };
  return (
    <article class="activity-entry">
      {cam && <Still cameraId={cam.id} atMs={entry.atMs} onOpen={() => openPlayback(cam.id, entry.atMs)} />}
      <div>
        <p>
          <strong>{entry.heading}</strong> <span class="muted small">{shortTime(entry.atMs)}</span>
        </p>
        {entry.lines.map((line, i) => (
          <p key={i}>{line}</p>
        ))}
        <div class="activity-links">
          {cam && (
            <button type="button" class="link" onClick={() => openPlayback(cam.id, entry.atMs - 3_000)}>
              Open the footage
            </button>
          )}
          <button type="button" class="link" onClick={() => setReplying(true)}>
            Reply
          </button>
          {entry.caseId && <a href={`#/investigations/${encodeURIComponent(entry.caseId)}`}>Open the investigation</a>}
        </div>
        {replying && (
          <form
            class="activity-reply"
            onSubmit={(event) => {
              event.preventDefault();
              send();
            }}
          >
            <input
              aria-label="Reply to the assistant about this"
              placeholder="Ask about this, or tell the assistant what it should know"
              value={reply}
              onInput={(event) => setReply(event.currentTarget.value)}
            />
            <Button type="submit" small variant="primary" disabled={!reply.trim()}>
              Send
            </Button>
          </form>
        )}
      </div>
    </article>
  );
}

export function AssistantActivity() {
  const { api } = useConsoleAccess();
  const { camera } = useConsoleCameras();
  // A failed load counts as an empty list.
  const incidents = useLoader(() => api.incidents({ limit: LIMIT }).then((a) => a.items, () => []), [api], ACTIVITY_MS);
  const decisions = useLoader(() => api.smartDecisions({ limit: LIMIT }).then((a) => a.items, () => []), [api], ACTIVITY_MS);
  const entries = activityEntries(incidents.data ?? [], decisions.data ?? [], camera);
  const end = useRef<HTMLDivElement>(null);
  useEffect(() => end.current?.scrollIntoView?.({ block: 'end' }), [entries.length]);

  if (incidents.data === undefined || decisions.data === undefined) return <Spinner />;
  if (!entries.length)
    return (
      <EmptyState title="Nothing yet">
        When auto investigations or smart notifications is on, what the assistant looks into by itself is written here.
      </EmptyState>
    );
  return (
    <div class="assistant-activity">
      {entries.map((entry, i) => {
        const day = dayLabel(entry.atMs);
        return (
          <Fragment key={entry.key}>
            {(i === 0 || dayLabel(entries[i - 1].atMs) !== day) && <p class="activity-day muted small">{day}</p>}
            <Entry entry={entry} />
          </Fragment>
        );
      })}
      <div ref={end} />
    </div>
  );
}
