// Reads the log while shown: a read at once, the next one 2 s after each read
// ends. From the recorder, pages are merged into the lines kept, and a change
// of level or text starts over from its latest lines with the new filter.
// From a host's log files (when the viewer has a host), lines are numbered
// here and filtered by the viewer itself.
import { useEffect, useRef, useState } from 'preact/hooks';
import type { LogPage, LogQuery } from '../core/api';
import { classifyError } from '../core/errors';
import { mergeLines, POLL_DELAY_MS, readRecorderLog, type ShownLine } from './logLines';

export type LogSource = ((query: LogQuery) => Promise<LogPage>) | null;

/** What a host application offers: a page of the local recorder's log files after a cursor of its own. */
export interface LogHost {
  logsRead: (cursor: unknown, maxLines: number) => Promise<{ cursor: unknown; lines: { t?: string; level?: string; text: string }[] }>;
}

// The host's first read looks back a little; later reads take all that is new.
const HOST_FIRST_LINES = 500;
const HOST_LATER_LINES = 3_000;

export type SourceKind = 'recorder' | 'files';
export type FilesMode = 'chosen' | 'fallback';

export interface RecorderLog {
  lines: ShownLine[];
  missed: boolean;
  error: unknown;
  /** Successful reads so far; a copy failure lasts until the next one. */
  reads: number;
  source: SourceKind;
  filesMode: FilesMode;
  /** Reads from the recorder again, or from the host's files in the given mode. */
  switchTo: (source: SourceKind, mode?: FilesMode) => void;
}

export function useRecorderLog(logs: LogSource, level: string, text: string, paused: boolean, host?: LogHost | null): RecorderLog {
  const [lines, setLines] = useState<ShownLine[]>([]);
  const [missed, setMissed] = useState(false);
  const [error, setError] = useState<unknown>(null);
  const [reads, setReads] = useState(0);
  const [source, setSource] = useState<SourceKind>('recorder');
  const [filesMode, setFilesMode] = useState<FilesMode>('chosen');
  const cursor = useRef<number | null>(null);
  const hostCursor = useRef<unknown>(null);
  const counter = useRef(0);
  const filter = useRef(`${level}\n${text}`);

  const switchTo = (next: SourceKind, mode: FilesMode = 'chosen') => {
    setLines([]);
    setError(null);
    if (next === 'files') {
      hostCursor.current = null;
      setFilesMode(mode);
    } else {
      cursor.current = null;
    }
    setSource(next);
  };

  useEffect(() => {
    const key = `${level}\n${text}`;
    if (key !== filter.current) {
      filter.current = key;
      if (source === 'recorder') {
        cursor.current = null;
        setLines([]);
        setMissed(false);
      }
    }
    if (paused) return;
    let current = true;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const later = () => {
      if (current) timer = setTimeout(read, POLL_DELAY_MS);
    };
    const recorderDown = () => {
      if (host) switchTo('files', 'fallback');
      else later();
    };
    async function readRecorder() {
      // Without a recorder the read counts as one that found it down, quietly.
      if (!logs) return recorderDown();
      try {
        const result = await readRecorderLog(logs, cursor.current, level, text);
        if (!current) return;
        if (result.missed) setMissed(true);
        cursor.current = result.cursor;
        setLines((held) => mergeLines(held, result.lines));
        setError(null);
        setReads((n) => n + 1);
        later();
      } catch (failure) {
        if (!current) return;
        setError(failure);
        const kind = classifyError(failure);
        if (kind === 'down') recorderDown();
        else if (kind === 'other') later();
      }
    }
    async function readFiles() {
      try {
        const page = await host!.logsRead(hostCursor.current, hostCursor.current == null ? HOST_FIRST_LINES : HOST_LATER_LINES);
        if (!current) return;
        hostCursor.current = page.cursor;
        const numbered = page.lines.map((l) => ({ ...l, seq: ++counter.current }));
        setLines((held) => mergeLines(held, numbered));
        setError(null);
        setReads((n) => n + 1);
      } catch (failure) {
        if (current) setError(failure);
      }
      later();
    }
    const read = () => void (source === 'files' && host ? readFiles() : readRecorder());
    read();
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [logs, host, level, text, paused, source]);

  return { lines, missed, error, reads, source, filesMode, switchTo };
}
