// The note shown where cameras would be when there are none.
import { Cctv } from 'lucide-preact';
import { useConsoleNavigation, useConsoleAccess } from '../core/state';
import { Button, EmptyState } from '../kit';

export function NoCamerasState({ text }: { text: string }) {
  const { limited } = useConsoleAccess();
  const { go } = useConsoleNavigation();
  if (limited) {
    return (
      <EmptyState icon={Cctv} title="No cameras to show">
        Your account has not been given any cameras. Ask an administrator of this recorder.
      </EmptyState>
    );
  }
  return (
    <EmptyState
      icon={Cctv}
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
