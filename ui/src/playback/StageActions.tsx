// The stage's ways out with one of its cameras: a bar button that acts on the
// camera directly, or through a menu when the tab plays several; and the one
// dialog the stage may have open for them.
import type { ComponentChildren } from 'preact';
import { ExportClipDialog, type ClipSource } from '../common/ExportClipDialog';
import type { CameraView } from '../core/state';
import { AddToInvestigationDialog } from '../common/investigations/AddToInvestigationDialog';
import type { PendingAddition } from '../core/investigations/addCaseItem';
import { Button, DropdownMenu, type Icon } from '../kit';
import { TimelapseDialog, type MarkedRange } from './timelapse/TimelapseDialog';

export type { ClipSource };

export type StageDialog =
  | { kind: 'goto' }
  | { kind: 'export'; source: ClipSource }
  | { kind: 'add'; addition: PendingAddition }
  | { kind: 'timelapse'; cam: CameraView; range: MarkedRange | null; positionMs: number | null }
  | null;

export interface PerCameraButtonProps {
  cameras: readonly CameraView[];
  icon: Icon;
  label: string;
  /** The button's tip when it acts on the one camera. */
  title?: string;
  /** The menu's heading when it lists several. */
  header: string;
  onPick: (cam: CameraView) => void;
}

export function PerCameraButton({ cameras, icon, label, title, header, onPick }: PerCameraButtonProps) {
  if (cameras.length === 1)
    return (
      <Button small icon={icon} title={title} onClick={() => onPick(cameras[0])}>
        {label}
      </Button>
    );
  return (
    <DropdownMenu
      header={header}
      items={cameras.map((c) => ({ label: c.name, onSelect: () => onPick(c) }))}
      trigger={(props) => (
        <Button small icon={icon} {...props}>
          {label}
        </Button>
      )}
    />
  );
}

/** The open export, investigation or time-lapse dialog; "Go to a date and time" is the stage's own. */
export function StageDialogView({ dialog, onClose }: { dialog: StageDialog; onClose: () => void }): ComponentChildren {
  switch (dialog?.kind) {
    case 'export':
      return <ExportClipDialog source={dialog.source} onClose={onClose} />;
    case 'add':
      return <AddToInvestigationDialog addition={dialog.addition} onClose={onClose} />;
    case 'timelapse':
      return <TimelapseDialog cam={dialog.cam} range={dialog.range} positionMs={dialog.positionMs} onClose={onClose} />;
    default:
      return null;
  }
}
