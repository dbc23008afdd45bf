// Settings, "Screens": the wall screens approved on this recorder. A
// self-contained card the settings screen places for users who may manage users.
import { useState } from 'preact/hooks';
import type { WallScreen } from '../core/api';
import { useLoader } from '../core/loaders';
import { useConsoleAccess, useConsoleCameras } from '../core/state';
import { agoLabel } from '../core/time';
import { Button, Card, ConfirmDialog, EmptyState, ErrorNotice, Spinner, useToast } from '../kit';
import { AddScreenDialog, kioskAddress } from './AddScreenDialog';

const SCREENS_MS = 30_000;

/** "Hall, Yard", "No cameras" or "A, B, C and 2 more". */
export function screenCamerasText(ids: string[], names: Map<string, string>): string {
  const known = ids.flatMap((id) => (names.has(id) ? [names.get(id)!] : []));
  if (known.length === 0) return 'No cameras';
  if (known.length <= 3) return known.join(', ');
  return `${known.slice(0, 3).join(', ')} and ${known.length - 3} more`;
}

type Open = { kind: 'add' } | { kind: 'change' | 'remove'; screen: WallScreen } | null;

export function ScreensSettings() {
  const { api } = useConsoleAccess();
  const { cameras } = useConsoleCameras();
  const toast = useToast();
  const list = useLoader(() => api.screens(), [api], SCREENS_MS);
  const [open, setOpen] = useState<Open>(null);
  const names = new Map(cameras.map((c) => [c.id, c.name]));
  const close = () => setOpen(null);
  const add = (
    <Button onClick={() => setOpen({ kind: 'add' })}>Add screen</Button>
  );

  const body = () => {
    if (list.error != null && !list.data) return <ErrorNotice error={list.error} onRetry={list.reload} />;
    if (!list.data) return <Spinner />;
    if (list.data.length === 0)
      return (
        <EmptyState title="No screens yet" action={add}>
          On the tablet or TV, open {kioskAddress()} in the browser, or install the Torvena TV app. It shows a code to enter here.
        </EmptyState>
      );
    return (
      <ul class="screens-list">
        {list.data.map((screen) => (
          <li key={screen.id}>
            <div>
              <strong>{screen.name}</strong>
              <p class="field-hint">{screenCamerasText(screen.camera_ids, names)}</p>
              <p class="field-hint">
                {screen.last_seen_at && !Number.isNaN(Date.parse(screen.last_seen_at))
                  ? `Seen ${agoLabel(Date.parse(screen.last_seen_at), Date.now())}`
                  : 'Not signed in yet'}
              </p>
            </div>
            <Button small aria-label={`Change ${screen.name}`} onClick={() => setOpen({ kind: 'change', screen })}>
              Change
            </Button>
            <Button small variant="danger" aria-label={`Remove ${screen.name}`} onClick={() => setOpen({ kind: 'remove', screen })}>
              Remove
            </Button>
          </li>
        ))}
      </ul>
    );
  };

  return (
    <Card title="Screens" description="Wall tablets and TVs that show cameras without a password." actions={add}>
      {body()}
      <p class="field-hint">
        For a screen that runs by itself, start its browser in kiosk or full-screen mode. A browser lets a page go full screen only after a tap,
        so the page cannot do it alone after its daily reload.
      </p>
      {open?.kind === 'add' && <AddScreenDialog onDone={list.reload} onClose={close} />}
      {open?.kind === 'change' && <AddScreenDialog screen={open.screen} onDone={list.reload} onClose={close} />}
      {open?.kind === 'remove' && (
        <ConfirmDialog
          danger
          title={`Remove ${open.screen.name}?`}
          confirm="Remove screen"
          onClose={close}
          onConfirm={async () => {
            await api.removeScreen(open.screen.id);
            toast('Screen removed');
            list.reload();
          }}
        >
          The screen stops showing cameras straight away. To use it again, pair it again with a new code.
        </ConfirmDialog>
      )}
    </Card>
  );
}
