// The steps an answer took: one line per tool call, and a collapsed group for a run of several.
import { useState } from 'preact/hooks';
import { CircleAlert, Check, ChevronDown, ChevronRight, List } from 'lucide-preact';
import { Spinner } from '../../kit';
import { ChatPictures, thumbnailSrc } from './ChatPictures';
import type { ChatPictureRef, ToolCall } from '../../core/chat/chatTypes';
import { isRunning, toolLabel } from '../../core/chat/toolLabels';

/** The thumbnails when there are any (only well-formed ones), else the kept pictures. */
function toolPictures(tool: ToolCall): ChatPictureRef[] {
  if (tool.thumbnails?.length) {
    return tool.thumbnails.flatMap((t) => {
      const src = thumbnailSrc(t);
      return src ? [{ src }] : [];
    });
  }
  return (tool.pictures ?? []).map((id) => ({ id: String(id) }));
}

function ToolIcon({ tool }: { tool: ToolCall }) {
  if (isRunning(tool)) return <Spinner />;
  if (tool.failed)
    return (
      <>
        <CircleAlert size={14} class="tool-failed" aria-hidden="true" />
        <span class="sr-only"> (failed)</span>
      </>
    );
  return <Check size={14} class="tool-done" aria-hidden="true" />;
}

export function ToolLine({ tool }: { tool: ToolCall }) {
  const [open, setOpen] = useState(true);
  const label = toolLabel(tool);
  const pictures = toolPictures(tool);
  if (!pictures.length) {
    return (
      <div class="tool-line">
        <ToolIcon tool={tool} /> <span>{label}</span>
      </div>
    );
  }
  const Chevron = open ? ChevronDown : ChevronRight;
  return (
    <div class="tool-line">
      <button type="button" class="tool-toggle" aria-expanded={open} onClick={() => setOpen(!open)}>
        <ToolIcon tool={tool} /> <span>{label}</span>{' '}
        <span class="muted">{pictures.length === 1 ? '1 picture' : `${pictures.length} pictures`}</span>
        <Chevron size={14} aria-hidden="true" />
      </button>
      {open && <ChatPictures pictures={pictures} label={label} />}
    </div>
  );
}

/** The group's toggle text: the running step, the count, and how many did not work. */
export function stepsSummary(tools: ToolCall[]): string {
  const running = tools.find(isRunning);
  const failed = tools.filter((t) => t.failed && !isRunning(t)).length;
  return (
    (running ? `${toolLabel(running)} · ` : '') + `${tools.length} steps` + (failed ? `, ${failed} did not work` : '')
  );
}

export function ToolSteps({ tools }: { tools: ToolCall[] }) {
  const [open, setOpen] = useState(false);
  const icon = tools.some(isRunning) ? (
    <Spinner />
  ) : tools.some((t) => t.failed) ? (
    <CircleAlert size={14} class="tool-failed" aria-hidden="true" />
  ) : (
    <List size={14} aria-hidden="true" />
  );
  return (
    <div class="tool-steps">
      <button type="button" class="tool-toggle" aria-expanded={open} onClick={() => setOpen(!open)}>
        {icon} <span>{stepsSummary(tools)}</span>
      </button>
      {open && tools.map((tool) => <ToolLine key={tool.id} tool={tool} />)}
    </div>
  );
}
