// The map's note when the recorder has no camera to show, worded for an
// account that was given none and for one that can add them.
import { Camera } from 'lucide-preact';
import { useConsoleAccess, useConsoleNavigation } from '../core/state';
import { Button, EmptyState } from '../kit';

export function NoCameras({ text }: { text: string }) {
  const { limited } = useConsoleAccess();
  const { go } = useConsoleNavigation();
  if (limited) {
    return (
      <EmptyState icon={Camera} title="No cameras to show">
        Your account has not been given any cameras. Ask an administrator of this recorder.
      </EmptyState>
    );
  }
  return (
    <EmptyState
      icon={Camera}
      title="No cameras yet"
      action={
        <Button variant="primary" onClick={() => go('devices')}>
          Add a camera
        </Button>
      }
    >
      {text}
    </EmptyState>
  );
}
