// What the page does for its folder: picking, texts, notes, what the player
// hands over, removal with undo and reordering through the order saver.
import { useMemo, useRef, useState } from 'preact/hooks';
import type { Case, CaseItem, ConsoleApi } from '../core/api';
import { useErrorToast, useToast } from '../kit';
import { addCaseItemWithRetry, type ItemBody } from '../core/investigations/addCaseItem';
import { inPendingOrder, reAddBody, undoOrder } from './folderRules';
import { itemFromMs, kindLabel } from './itemKinds';
import { createOrderSaver } from './orderSaver';

export const EVENT_LEAD_MS = 3_000;

interface Inputs {
  api: ConsoleApi;
  investigation: Case;
  reload: () => Promise<Case | undefined>;
  /** Moves the player to a camera (or none) at a time. */
  jump: (cameraId: string | null, atMs: number | null) => void;
  /** Brings the player into view (the narrow layout's tab). */
  showPlayer: () => void;
  /** Brings the folder into view for this page only. */
  showFolder: () => void;
}

export function useFolderOperations({ api, investigation, reload, jump, showPlayer, showFolder }: Inputs) {
  const toast = useToast();
  const errorToast = useErrorToast();
  const [selected, setSelected] = useState<string | null>(null);
  const [justAdded, setJustAdded] = useState<string | null>(null);
  const [pending, setPending] = useState<string[] | null>(null);
  const removing = useRef(new Set<string>());
  const id = investigation.id;
  const items = investigation.items ?? [];
  const latestItems = useRef(items);
  latestItems.current = items;
  const latestReload = useRef(reload);
  latestReload.current = reload;

  const saver = useMemo(
    () =>
      createOrderSaver({
        save: (ids) => api.orderCaseItems(id, ids),
        reload: () => latestReload.current(),
        failed: errorToast,
        changed: setPending,
      }),
    [api, id, errorToast],
  );

  const lower = (item: Pick<CaseItem, 'kind'>) => kindLabel(item.kind).toLowerCase();

  const pick = (item: CaseItem) => {
    setSelected(item.id);
    const from = itemFromMs(item);
    if (Number.isNaN(from) || item.kind === 'audit_excerpt') return;
    jump(item.camera_id ?? null, item.kind === 'event' ? from - EVENT_LEAD_MS : from);
    showPlayer();
  };

  const saveText = async (item: CaseItem, text: string) => {
    await api.patchCaseItem(id, item.id, item.kind === 'note' ? { text } : { caption: text });
    await reload();
  };

  const saveSummary = async (summary: string) => {
    await api.patchCase(id, { summary });
    await reload();
  };

  const addNote = async (text: string) => {
    const made = await api.addCaseItem(id, { kind: 'note', text });
    await reload();
    setSelected(made.id);
  };

  const addFromPlayer = async (body: ItemBody) => {
    try {
      const made = await addCaseItemWithRetry(api, id, body);
      await reload();
      setSelected(made.id);
      setJustAdded(made.id);
      showFolder();
      toast(`Added the ${lower(made)} to the folder`, 'ok');
    } catch (error) {
      errorToast(error);
    }
  };

  const putBack = async (body: ItemBody, remembered: string[], removed: CaseItem) => {
    try {
      const made = await api.addCaseItem(id, body);
      const fresh = await api.case(id);
      const order = undoOrder((fresh.items ?? []).map((i) => i.id), made.id, remembered, removed.id);
      if (order) await api.orderCaseItems(id, order);
      await reload();
      setSelected(made.id);
      toast(`Put the ${lower(removed)} back in the folder`, 'ok');
    } catch (error) {
      await reload();
      errorToast(error);
    }
  };

  const remove = async (item: CaseItem) => {
    if (removing.current.has(item.id)) return;
    removing.current.add(item.id);
    const remembered = inPendingOrder(latestItems.current, saver.pending()).map((i) => i.id);
    try {
      await api.deleteCaseItem(id, item.id);
      setSelected((s) => (s === item.id ? null : s));
      await reload();
      const body = reAddBody(item);
      const text = `Removed the ${lower(item)} from the folder`;
      if (body) toast(text, 'ok', { label: 'Undo', run: () => void putBack(body, remembered, item) });
      else toast(text, 'ok');
    } catch (error) {
      errorToast(error);
    } finally {
      removing.current.delete(item.id);
    }
  };

  const move = (item: CaseItem, step: -1 | 1) => void saver.move(latestItems.current.map((i) => i.id), item.id, step);

  return {
    items: inPendingOrder(items, pending),
    selected,
    setSelected,
    justAdded,
    clearJustAdded: () => setJustAdded(null),
    pick,
    saveText,
    saveSummary,
    addNote,
    addFromPlayer,
    remove,
    move,
  };
}

export type FolderOperations = ReturnType<typeof useFolderOperations>;
