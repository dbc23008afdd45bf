// The "Log" card: the recorder's log, live, filtered by level and text,
// paused on demand and copied as shown.
import { Check, Copy, Pause, Play, RefreshCw, Search } from 'lucide-preact';
import { memo } from 'preact/compat';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { healthApi } from '../core/api';
import { classifyError, errorMessage, errorSentence } from '../core/errors';
import { useHealthBackend } from '../core/state/healthBackend';
import { Button, Card, IconButton, Notice } from '../kit';
import { classes } from '../kit/classes';
import { copyText, LEVELS, levelRank, lineMatches, type LevelChoice, type ShownLine } from './logLines';
import { useRecorderLog, type LogHost, type RecorderLog } from './useRecorderLog';
import './log.css';

// The text filter waits for a pause in typing so each keystroke does not start a read.
const TEXT_SETTLE_MS = 300;
const COPIED_MS = 1_600;
// Within this many pixels of the bottom the view follows new lines.
const STICK_PX = 24;

export interface LogViewerProps {
  /** A host application that can read the local recorder's log files; the health screen gives none. */
  native?: LogHost | null;
  height?: number;
}

export function LogViewer({ native = null, height = 520 }: LogViewerProps) {
  const backend = useHealthBackend();
  const logs = useMemo(() => (backend ? healthApi(backend).logs : null), [backend]);
  const [level, setLevel] = useState<LevelChoice>('info');
  const [typed, setTyped] = useState('');
  const [text, setText] = useState('');
  const [paused, setPaused] = useState(false);
  const reading = useRecorderLog(logs, level, text, paused, native);
  const { missed, error, source } = reading;
  // The recorder filters its own lines; the host's files are filtered here.
  const lines = source === 'files' ? reading.lines.filter((l) => lineMatches(l, level, text)) : reading.lines;

  useEffect(() => {
    const timer = setTimeout(() => setText(typed), TEXT_SETTLE_MS);
    return () => clearTimeout(timer);
  }, [typed]);

  const kind = error != null ? classifyError(error) : null;
  const otherFailure = kind === 'down' || kind === 'other';

  return (
    <Card title="Log">
      <div class="log-controls">
        <label class="log-level">
          <span class="log-hidden">Lowest level shown</span>
          <select aria-label="Lowest level shown" value={level} onChange={(e) => setLevel((e.currentTarget as HTMLSelectElement).value as LevelChoice)}>
            {LEVELS.map((l) => (
              <option key={l.value} value={l.value}>
                {l.label}
              </option>
            ))}
          </select>
        </label>
        <span class="log-search">
          <Search size={14} aria-hidden="true" />
          <input
            type="search"
            placeholder="Find text"
            aria-label="Show only lines containing"
            value={typed}
            onInput={(e) => setTyped((e.currentTarget as HTMLInputElement).value)}
          />
        </span>
        <Button icon={paused ? Play : Pause} onClick={() => setPaused(!paused)}>
          {paused ? 'Resume' : 'Pause'}
        </Button>
        <CopyButton lines={lines} reads={reading.reads} />
      </div>
      <SourceLine reading={reading} kind={kind} paused={paused} host={native != null} connected={logs != null} />
      {source === 'recorder' && kind === 'forbidden' && <Notice tone="warn">Your account cannot read the recorder's log. An administrator can.</Notice>}
      {source === 'recorder' && kind === 'signed_out' && <Notice tone="warn">Your session with this recorder has ended. Sign in to it again to read its log.</Notice>}
      {source === 'files' && error != null && <Notice tone="danger">Could not read the log files: {errorSentence(error)}</Notice>}
      {source === 'recorder' && otherFailure && <Notice tone="danger">{errorMessage(error)} Trying again every few seconds.</Notice>}
      {source === 'recorder' && !logs && <Notice tone="danger">Not connected to a recorder.</Notice>}
      {missed && <p class="log-missed">Some lines were missed: more were written than the recorder keeps between two reads.</p>}
      <LogLines lines={lines} paused={paused} height={height} failed={error != null} filtered={text.trim() !== '' || level !== 'debug'} />
    </Card>
  );
}

interface SourceLineProps {
  reading: RecorderLog;
  kind: string | null;
  paused: boolean;
  host: boolean;
  connected: boolean;
}

function SourceLine({ reading, kind, paused, host, connected }: SourceLineProps) {
  const link = (label: string, onClick: () => void, icon = false) => (
    <button type="button" class="link" onClick={onClick}>
      {icon && <RefreshCw size={12} aria-hidden="true" />} {label}
    </button>
  );
  if (reading.source === 'files') {
    const fallback = reading.filesMode === 'fallback';
    return (
      <p class="log-source">
        <span class={classes('log-dot', !paused && 'warn')} aria-hidden="true" /> From the log files on this computer
        {fallback && connected && ', because the recorder is not answering'}
        {paused && '. Paused'}.{' '}
        {connected && link(fallback ? 'Try the recorder again' : 'Back to the recorder', () => reading.switchTo('recorder'), true)}
      </p>
    );
  }
  const live = kind == null || kind === 'forbidden' ? (paused ? ', paused' : ', live') : '';
  const tone = kind === 'signed_out' ? 'warn' : kind && kind !== 'forbidden' ? 'danger' : paused ? '' : 'ok';
  return (
    <p class="log-source">
      <span class={classes('log-dot', tone)} aria-hidden="true" /> From the recorder{live}.{' '}
      {host && link('Read the log files instead', () => reading.switchTo('files', 'chosen'))}
    </p>
  );
}

function CopyButton({ lines, reads }: { lines: ShownLine[]; reads: number }) {
  const [copied, setCopied] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), COPIED_MS);
    return () => clearTimeout(timer);
  }, [copied]);
  // A copy failure is not a read failure; the next successful read clears it.
  useEffect(() => setFailure(null), [reads]);
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(copyText(lines));
      setFailure(null);
      setCopied(true);
    } catch (e) {
      setFailure(e instanceof Error ? e.message : String(e));
    }
  };
  return (
    <>
      {copied ? (
        <Button icon={Check} disabled>
          Copied
        </Button>
      ) : (
        <IconButton icon={Copy} label={`Copy the ${lines.length} lines shown`} disabled={!lines.length} onClick={copy} />
      )}
      {failure != null && <Notice tone="danger">Could not copy: {failure}</Notice>}
    </>
  );
}

const two = (n: number) => String(n).padStart(2, '0');
function lineTime(t: string | undefined): string {
  if (!t) return '';
  const ms = Date.parse(t);
  if (Number.isNaN(ms)) return t;
  const d = new Date(ms);
  return `${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())}`;
}
const RANK_CLASS = ['debug', '', 'warn', 'error'];

// A line never changes once shown, so a read re-renders only the lines it adds.
const LogRow = memo(function LogRow({ line }: { line: ShownLine }) {
  return (
    <div class={classes('log-line', RANK_CLASS[levelRank(line.level)])}>
      <span class="log-time">{lineTime(line.t)}</span> <span class="log-lvl">{line.level?.toUpperCase()}</span> <span class="log-text">{line.text}</span>
    </div>
  );
});

interface LogLinesProps {
  lines: ShownLine[];
  paused: boolean;
  height: number;
  failed: boolean;
  filtered: boolean;
}

function LogLines({ lines, paused, height, failed, filtered }: LogLinesProps) {
  const box = useRef<HTMLDivElement>(null);
  const stick = useRef(true);
  useLayoutEffect(() => {
    const el = box.current;
    if (el && stick.current) el.scrollTop = el.scrollHeight;
  }, [lines]);
  const onScroll = () => {
    const el = box.current;
    if (el) stick.current = el.scrollHeight - el.scrollTop - el.clientHeight <= STICK_PX;
  };
  return (
    <div ref={box} class="log-lines" role="log" aria-label="Log lines" aria-live={paused ? 'off' : 'polite'} tabIndex={0} style={{ height: `${height}px` }} onScroll={onScroll}>
      {lines.map((line) => (
        <LogRow key={line.seq} line={line} />
      ))}
      {!lines.length && !failed && (
        <p class="log-empty">{filtered ? 'No lines match. Lower the level or clear the text filter to see more.' : 'No lines yet.'}</p>
      )}
    </div>
  );
}
