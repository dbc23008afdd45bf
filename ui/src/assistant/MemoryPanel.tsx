// The assistant's memory in four tabs: the people and vehicles it knows,
// the notes it keeps and the standing instructions it carries out by itself.
import { Plus } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';
import type { MemoryInstruction, MemoryNote } from '../core/api/ai';
import { useLoader } from '../core/loaders';
import { useConsole } from '../core/state';
import { Button, ErrorNotice, Spinner, Tabs } from '../kit';
import { FaceStatusLine } from './FaceStatusLine';
import { InstructionDialog } from './InstructionDialog';
import { InstructionsList } from './InstructionsList';
import { REMOVED_CAMERA } from './memoryTexts';
import { NoteDialog } from './NoteDialog';
import { NotesList } from './NotesList';
import type { ProfileDialogRequest } from './profileDialogs';
import { ProfileDialogs } from './ProfileDialogs';
import { ProfileList } from './ProfileList';
import { isSuggested, memoryPollMs } from './profileRules';

type Tab = 'people' | 'vehicles' | 'notes' | 'instructions';
type Editing =
  | { tab: 'notes'; note: MemoryNote | null }
  | { tab: 'instructions'; instruction: MemoryInstruction | null }
  | { tab: 'profiles'; dialog: ProfileDialogRequest };

const ADD_LABELS: Record<Tab, string> = { people: 'Add person', vehicles: 'Add vehicle', notes: 'Add note', instructions: 'Add instruction' };

export function MemoryPanel() {
  const { api, can, cameras } = useConsole();
  const [pollMs, setPollMs] = useState(memoryPollMs(undefined));
  const memory = useLoader(() => api.aiMemory(), [api], pollMs);
  useEffect(() => setPollMs(memoryPollMs(memory.data)), [memory.data]);
  const [tab, setTab] = useState<Tab>('people');
  const [editing, setEditing] = useState<Editing | null>(null);
  const mayChange = can('system.settings.write');
  const cameraName = (id: string) => cameras.find((c) => c.id === id)?.name ?? REMOVED_CAMERA;
  const places = cameras.map((c) => ({ id: c.id, name: c.name })).sort((a, b) => a.name.localeCompare(b.name));
  const data = memory.data;
  const add = () => {
    if (tab === 'notes') setEditing({ tab, note: null });
    else if (tab === 'instructions') setEditing({ tab, instruction: null });
    else setEditing({ tab: 'profiles', dialog: { kind: 'add', profileKind: tab === 'people' ? 'person' : 'vehicle' } });
  };
  const openDialog = (dialog: ProfileDialogRequest) => setEditing({ tab: 'profiles', dialog });
  const close = () => setEditing(null);

  return (
    <div class="memory-panel">
      <div class="memory-head">
        <p class="memory-intro">
          What the assistant remembers: the people and vehicles it should know, notes about this site, and what you asked it to do. You can read and
          change all of it.
        </p>
        {mayChange && data && (
          <Button variant="primary" small icon={Plus} onClick={add}>
            {ADD_LABELS[tab]}
          </Button>
        )}
      </div>
      {memory.error != null && <ErrorNotice error={memory.error} onRetry={memory.reload} />}
      {data && <FaceStatusLine face={data.face} confirmedPeople={data.people.filter((p) => !isSuggested(p)).length} />}
      <Tabs
        value={tab}
        onChange={setTab}
        tabs={[
          { value: 'people', label: 'People', count: data?.people.length ?? null },
          { value: 'vehicles', label: 'Vehicles', count: data?.vehicles.length ?? null },
          { value: 'notes', label: 'Notes', count: data?.notes.length ?? null },
          { value: 'instructions', label: 'Instructions', count: data?.instructions.length ?? null },
        ]}
      />
      {!data && memory.error == null && <Spinner />}
      {data && (tab === 'people' || tab === 'vehicles') && (
        <ProfileList
          kind={tab === 'people' ? 'person' : 'vehicle'}
          memory={data}
          mayChange={mayChange}
          onAdd={add}
          onDialog={openDialog}
          onChange={memory.reload}
        />
      )}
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
      {editing?.tab === 'profiles' && data && <ProfileDialogs dialog={editing.dialog} memory={data} onClose={close} onDone={memory.reload} />}
      {editing?.tab === 'notes' && <NoteDialog note={editing.note} cameras={places} onClose={close} onDone={memory.reload} />}
      {editing?.tab === 'instructions' && data && (
        <InstructionDialog instruction={editing.instruction} memory={data} cameras={places} onClose={close} onDone={memory.reload} />
      )}
    </div>
  );
}
