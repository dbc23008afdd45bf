// Reads the recorder's log while shown: a read at once, the next one 2 s
// after each read ends, pages merged into the lines kept. A change of level
// or text starts over from the recorder's latest lines with the new filter.
import { useEffect, useRef, useState } from 'preact/hooks';
import type { LogPage, LogQuery } from '../core/api';
import { classifyError } from '../core/errors';
import { mergeLines, POLL_DELAY_MS, readRecorderLog, type ShownLine } from './logLines';

export type LogSource = ((query: LogQuery) => Promise<LogPage>) | null;

export interface RecorderLog {
  lines: ShownLine[];
  missed: boolean;
  error: unknown;
}

export function useRecorderLog(logs: LogSource, level: string, text: string, paused: boolean): RecorderLog {
  const [lines, setLines] = useState<ShownLine[]>([]);
  const [missed, setMissed] = useState(false);
  const [error, setError] = useState<unknown>(null);
  const cursor = useRef<number | null>(null);
  const filter = useRef(`${level}\n${text}`);

  useEffect(() => {
    const key = `${level}\n${text}`;
    if (key !== filter.current) {
      filter.current = key;
      cursor.current = null;
      setLines([]);
      setMissed(false);
    }
    if (paused) return;
    let current = true;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const later = () => {
      if (current) timer = setTimeout(read, POLL_DELAY_MS);
    };
    async function read() {
      // Without a recorder there is nothing to read; try again as if it were down, quietly.
      if (!logs) return later();
      try {
        const result = await readRecorderLog(logs, cursor.current, level, text);
        if (!current) return;
        if (result.missed) setMissed(true);
        cursor.current = result.cursor;
        setLines((held) => mergeLines(held, result.lines));
        setError(null);
        later();
      } catch (failure) {
        if (!current) return;
        setError(failure);
        const kind = classifyError(failure);
        if (kind !== 'signed_out' && kind !== 'forbidden') later();
      }
    }
    void read();
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [logs, level, text, paused]);

  return { lines, missed, error };
}
