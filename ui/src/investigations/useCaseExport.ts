// The investigation's download: which build is shown, following one while the
// recorder builds it, starting a new one, and saving the finished file.
import { useEffect, useRef, useState } from 'preact/hooks';
import type { Case, CaseExport, ConsoleApi } from '../core/api';
import { saveBlob } from '../core/files';
import { useErrorToast } from '../kit';

export const EXPORT_POLL_MS = 1_000;

/** Whether a build the investigation names replaces the one shown. */
export function replacesShown(next: CaseExport, shown: CaseExport | null): boolean {
  if (!shown || next.id === shown.id) return true;
  return !(Date.parse(next.created_at ?? '') < Date.parse(shown.created_at ?? ''));
}

export function exportFileName(c: Pick<Case, 'id'>, file: Blob): string {
  return file instanceof File && file.name ? file.name : `investigation-${c.id}.zip`;
}

export function useCaseExport(api: ConsoleApi, c: Case) {
  const errorToast = useErrorToast();
  const [shown, setShown] = useState<CaseExport | null>(null);
  const [starting, setStarting] = useState(false);
  const [saving, setSaving] = useState(false);
  const shownRef = useRef(shown);
  shownRef.current = shown;

  useEffect(() => {
    const next = c.export;
    if (next && replacesShown(next, shownRef.current)) setShown(next);
  }, [c.export?.id, c.export?.state, c.export?.created_at, c.export?.progress]);

  const building = shown?.state === 'building';
  const exportId = shown?.id;
  useEffect(() => {
    if (!building || !exportId) return;
    let live = true;
    const timer = setInterval(() => {
      api.caseExport(c.id, exportId).then(
        (answer) => live && setShown(answer),
        () => undefined,
      );
    }, EXPORT_POLL_MS);
    return () => {
      live = false;
      clearInterval(timer);
    };
  }, [api, c.id, exportId, building]);

  const build = async () => {
    if (starting || building) return;
    setStarting(true);
    try {
      setShown(await api.startCaseExport(c.id));
    } catch (error) {
      errorToast(error);
    } finally {
      setStarting(false);
    }
  };

  // The file comes through the request layer, so the session token travels in its header only.
  const save = async () => {
    if (!shown || saving) return;
    setSaving(true);
    try {
      const file = await api.caseExportFile(c.id, shown.id);
      saveBlob(file, exportFileName(c, file));
    } catch (error) {
      errorToast(error);
    } finally {
      setSaving(false);
    }
  };

  return { shown, starting, saving, build, save };
}

export type CaseExportState = ReturnType<typeof useCaseExport>;
