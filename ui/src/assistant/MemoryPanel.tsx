// The assistant's memory: the notes it keeps and the standing instructions it
// carries out by itself, each with its dialog.
import { Plus } from 'lucide-preact';
import { useState } from 'preact/hooks';
import type { MemoryInstruction, MemoryNote } from '../core/api/ai';
import { useLoader } from '../core/loaders';
import { useConsole } from '../core/state';
import { Button, ErrorNotice, Spinner, Tabs } from '../kit';
import { InstructionDialog } from './InstructionDialog';
import { InstructionsList } from './InstructionsList';
import { REMOVED_CAMERA } from './memoryTexts';
import { NoteDialog } from './NoteDialog';
import { NotesList } from './NotesList';

type Tab = 'notes' | 'instructions';
type Editing = { tab: 'notes'; note: MemoryNote | null } | { tab: 'instructions'; instruction: MemoryInstruction | null };

export function MemoryPanel() {
  const { api, can, cameras } = useConsole();
  const memory = useLoader(() => api.aiMemory(), [api]);
  const [tab, setTab] = useState<Tab>('notes');
  const [editing, setEditing] = useState<Editing | null>(null);
  const mayChange = can('system.settings.write');
  const cameraName = (id: string) => cameras.find((c) => c.id === id)?.name ?? REMOVED_CAMERA;
  const places = cameras.map((c) => ({ id: c.id, name: c.name })).sort((a, b) => a.name.localeCompare(b.name));
  const data = memory.data;
  const add = () => setEditing(tab === 'notes' ? { tab, note: null } : { tab, instruction: null });
  const listed = tab === 'notes' ? data?.notes.length : data?.instructions.length;

  return (
    <div class="memory-panel">
      <div class="memory-head">
        <Tabs
          value={tab}
          onChange={setTab}
          tabs={[
            { value: 'notes', label: 'Notes', count: data?.notes.length ?? null },
            { value: 'instructions', label: 'Instructions', count: data?.instructions.length ?? null },
          ]}
        />
        {mayChange && !!listed && (
          <Button small icon={Plus} onClick={add}>
            {tab === 'notes' ? 'Add note' : 'Add instruction'}
          </Button>
        )}
      </div>
      {memory.error != null && <ErrorNotice error={memory.error} onRetry={memory.reload} />}
      {!data && memory.error == null && <Spinner />}
      {data && tab === 'notes' && (
        <NotesList
          notes={data.notes}
          cameraName={cameraName}
          mayChange={mayChange}
          onAdd={add}
          onEdit={(note) => setEditing({ tab: 'notes', note })}
          onChanged={memory.reload}
        />
      )}
      {data && tab === 'instructions' && (
        <InstructionsList
          memory={data}
          cameraName={cameraName}
          mayChange={mayChange}
          onAdd={add}
          onEdit={(instruction) => setEditing({ tab: 'instructions', instruction })}
          onChanged={memory.reload}
        />
      )}
      {editing?.tab === 'notes' && <NoteDialog note={editing.note} cameras={places} onClose={() => setEditing(null)} onDone={memory.reload} />}
      {editing?.tab === 'instructions' && data && (
        <InstructionDialog
          instruction={editing.instruction}
          memory={data}
          cameras={places}
          onClose={() => setEditing(null)}
          onDone={memory.reload}
        />
      )}
    </div>
  );
}
