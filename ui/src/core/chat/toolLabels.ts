// The words for an answer's steps, its ending, and the text "Copy" copies.
import type { ChatMessage, ToolCall } from './chatTypes';

const TOOL_LABELS: Record<string, string> = {
  list_cameras: 'Listing cameras',
  search_events: 'Searching events',
  list_recordings: 'Checking what is recorded',
  get_contact_sheet: 'Skimming footage',
  get_frames: 'Looking at frames',
  link_to: 'Making a link',
  look_live: 'Looking at the camera now',
  delegate: 'Asking a helper to look',
  move_camera: 'Moving the camera',
  sound_siren: 'Sounding the siren',
  set_light: 'Switching the light',
  speak: 'Speaking through the camera',
  talk_with: 'Starting a conversation at the camera',
  tell_owner: 'Telling the owner',
  notify_owner: 'Sending you a notification',
  ask_owner: 'Asking the owner',
  recall: 'Looking in its memory',
  remember: 'Writing a note',
  update_memory: 'Updating its memory',
  forget: 'Removing something from its memory',
  list_models: 'Checking which models are installed',
  install_model: 'Asking to install a model',
  remove_model: 'Asking to remove a model',
  get_camera_settings: "Reading a camera's settings",
  set_camera_settings: "Changing a camera's settings",
  get_retention: 'Checking how long recordings are kept',
  set_retention: 'Changing how long recordings are kept',
  search_audit: 'Searching the audit log',
  audit_summary: 'Summarising the audit log',
  audit_anomalies: 'Checking the audit log for anything unusual',
  verify_audit_chain: 'Verifying the audit log',
  get_event: 'Looking at an event',
  get_case: 'Reading the case',
  add_clip: 'Adding a clip to the case',
  add_snapshot: 'Adding a snapshot to the case',
  add_frame_sequence: 'Adding frames to the case',
  add_event: 'Adding an event to the case',
  add_audit_excerpt: 'Adding audit log entries to the case',
  add_note: 'Adding a note to the case',
  set_summary: 'Writing the summary',
};

const ENDINGS: Record<string, string> = {
  steps: 'The assistant stopped because it took too many steps.',
  refused: 'The model declined to continue with this request.',
  truncated: 'The answer was cut short because it reached its length limit.',
};

export const isRunning = (tool: ToolCall): boolean => tool.state === 'started';

export function toolLabel(tool: ToolCall): string {
  if (!isRunning(tool) && tool.summary) return tool.summary;
  const name = String(tool.name ?? '');
  return Object.hasOwn(TOOL_LABELS, name) ? TOOL_LABELS[name] : name.replaceAll('_', ' ');
}

export function endingText(ended: string | undefined): string | null {
  return ended && Object.hasOwn(ENDINGS, ended) ? ENDINGS[ended] : null;
}

export function messageText(message: ChatMessage): string {
  return message.parts
    .flatMap((part) => (part.kind === 'text' ? [part.text.trim()] : []))
    .filter(Boolean)
    .join('\n\n');
}
