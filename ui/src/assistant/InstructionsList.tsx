// The assistant's standing instructions: what each does, how often and when,
// whether it is due, and making one due again.
import { Pencil, Plus, RotateCcw, Trash2 } from 'lucide-preact';
import { useState } from 'preact/hooks';
import type { AIMemory, MemoryInstruction } from '../core/api/ai';
import { useConsoleAccess } from '../core/state';
import { Badge, Button, Card, ConfirmDialog, dateTimeLabel, EmptyState, IconButton, useErrorToast, useToast } from '../kit';
import { frequencyOf, instructionWhen } from './memoryTexts';
import { own } from '../core/own';

export interface InstructionsListProps {
  memory: AIMemory;
  cameraName: (id: string) => string;
  mayChange: boolean;
  onAdd: () => void;
  onEdit: (instruction: MemoryInstruction) => void;
  onChanged: () => void;
}

const DONE_LABELS: Record<string, string> = { daily: 'Done for today', hourly: 'Done for this hour' };

export function lastDone(instruction: MemoryInstruction): string {
  if (!instruction.last_done_at) return 'Not done yet';
  const when = `Last done ${dateTimeLabel(instruction.last_done_at)}`;
  return instruction.last_note ? `${when}: ${instruction.last_note}` : when;
}

export function InstructionsList({ memory, cameraName, mayChange, onAdd, onEdit, onChanged }: InstructionsListProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const showError = useErrorToast();
  const [deleting, setDeleting] = useState<MemoryInstruction | null>(null);
  const [renewing, setRenewing] = useState<string | null>(null);

  const makeDue = async (instruction: MemoryInstruction) => {
    setRenewing(instruction.id);
    try {
      await api.patchAIInstruction(instruction.id, { clear_done: true });
      toast('It is due again');
      onChanged();
    } catch (error) {
      showError(error);
    } finally {
      setRenewing(null);
    }
  };

  if (!memory.instructions.length)
    return (
      <Card>
        <EmptyState
          title="No standing instructions"
          action={mayChange ? <Button icon={Plus} onClick={onAdd}>Add instruction</Button> : undefined}
        >
          Ask the assistant to do something whenever it applies, such as welcoming someone at the door once a day. To be told when something
          happens, use smart notifications instead.
        </EmptyState>
      </Card>
    );
  return (
    <Card>
      {memory.instructions.map((instruction) => (
        <div key={instruction.id} class="memory-row">
          <div class="memory-row-text">
            <p>{instruction.text}</p>
            <p class="memory-row-meta">
              {frequencyOf(instruction.repeat)?.label ?? instruction.repeat} · {instructionWhen(instruction, memory, cameraName)}
            </p>
            <p class="memory-row-meta">{lastDone(instruction)}</p>
          </div>
          {instruction.due ? <Badge tone="ok">Due</Badge> : <Badge>{own(DONE_LABELS, instruction.repeat) ?? 'Done'}</Badge>}
          {mayChange && (
            <>
              {!instruction.due && (
                <IconButton
                  icon={RotateCcw}
                  label="Make it due again"
                  disabled={renewing === instruction.id}
                  onClick={() => void makeDue(instruction)}
                />
              )}
              <IconButton icon={Pencil} label="Edit this instruction" onClick={() => onEdit(instruction)} />
              <IconButton icon={Trash2} label="Delete this instruction" onClick={() => setDeleting(instruction)} />
            </>
          )}
        </div>
      ))}
      {deleting && (
        <ConfirmDialog
          danger
          title="Delete this instruction?"
          confirm="Delete instruction"
          onConfirm={async () => {
            await api.deleteAIInstruction(deleting.id);
            toast('Instruction deleted');
            onChanged();
          }}
          onClose={() => setDeleting(null)}
        >
          The assistant will stop doing this: “{deleting.text}”
        </ConfirmDialog>
      )}
    </Card>
  );
}
