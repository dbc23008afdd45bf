import { cleanup, fireEvent, screen } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { playFrom } from '../core/eventTexts';
import { useConsole, type PlayTarget } from '../core/state';
import { loadCore } from '../core/testing';
import { json } from '../core/testing';
import type { ConsoleEvent, EventFace } from '../core/wasm';
import { EventDetailsPanel } from './EventDetailsPanel';
import { mountInConsole, settle } from '../common/testing/mountInConsole';
import { consoleEvent, NOON } from '../core/testEvents';

beforeAll(loadCore);
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const CAMERA = { id: 'cam-1', name: 'front', display_name: 'Front door', source_url: 'rtsp://192.0.2.1/s', recording_policy_id: null, event_channel: '', runtime: { online: true, available: true } };

const face = (fields: Partial<EventFace>): EventFace => ({ box: [0, 0, 1, 1], match: 'none', profile_id: null, name: null, similarity: null, ...fields });

let played: PlayTarget | null = null;
function Probe() {
  played = useConsole().playTarget;
  return null;
}

function mount(event: ConsoleEvent, onUse?: () => void) {
  mountInConsole(
    <>
      <EventDetailsPanel phone={false} event={event} now={NOON + 60_000} onClose={() => {}} onExport={() => {}} onAdd={() => {}} onUse={onUse} />
      <Probe />
    </>,
    (_r, path) => (path === '/v1/cameras' ? json(200, { items: [CAMERA] }) : undefined),
  );
}

describe('EventDetailsPanel', () => {
  it('plays the event from a little before the first sighting', async () => {
    const event = consoleEvent({
      camera_id: 'cam-1',
      occurred_at_ms: NOON,
      steps: [{ at_ms: NOON + 5000, by: 'camera', said: 'person', source: null, label: null, score: null, model: null, title: null, text: null, urgency: null, count: 1, last_at_ms: null }],
    });
    mount(event);
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Open in playback' }));
    expect(played).toMatchObject({ cameraId: 'cam-1', atMs: NOON + 2000 });
    expect(playFrom(event)).toBe(NOON + 2000);
    expect(location.hash).toBe('#/playback');
    // Steps tell how the recorder knows, so the source row is left out.
    expect(screen.getByText('How we know')).toBeTruthy();
    expect(screen.queryByText('Detected by')).toBeNull();
  });

  it.each([
    ['a recognised face offers the face, not the whole picture', { category: 'person' as const, best_snapshot_url: '/b.jpg', recognised: { faces: [face({ match: 'sure', profile_id: 'p1', name: 'Ann' })], vehicle: null } }, true, ['Use this face']],
    ['an animal offers nothing', { category: 'animal' as const, best_snapshot_url: '/b.jpg' }, true, []],
    ['a person offers the picture', { category: 'person' as const, best_snapshot_url: '/b.jpg' }, true, ['Keep picture in Memory']],
    ['without the permission nothing is offered', { category: 'person' as const, best_snapshot_url: '/b.jpg', recognised: { faces: [face({})], vehicle: null } }, false, []],
  ])('%s', async (_name, fields, mayUse, offered) => {
    mount(consoleEvent({ camera_id: 'cam-1', ...fields }), mayUse ? () => {} : undefined);
    await settle();
    const names = screen.queryAllByRole('button').map((b) => b.textContent);
    expect(names.filter((n) => n === 'Use this face' || n === 'Keep picture in Memory' || n === 'Use this picture')).toEqual(offered);
  });

  it.each([
    ['a known camera and case.write', 'cam-1', ['case.write'], false, true],
    ['a removed camera without case.write', 'cam-gone', [], true, false],
  ])('the event’s actions with %s', async (_name, cameraId, permissions, exportDisabled, mayAdd) => {
    const event = consoleEvent({ camera_id: cameraId });
    const chosen: string[] = [];
    mountInConsole(
      <EventDetailsPanel
        phone={false}
        event={event}
        now={NOON}
        onClose={() => {}}
        onExport={(e) => chosen.push(`export ${e.id}`)}
        onAdd={(e) => chosen.push(`add ${e.id}`)}
      />,
      (_r, path) => {
        if (path === '/v1/cameras') return json(200, { items: [CAMERA] });
        if (path === '/v1/auth/me') return json(200, { user: { camera_scope: 'all' }, permissions });
      },
    );
    await settle();
    const exportButton = screen.getByRole('button', { name: 'Export clip' }) as HTMLButtonElement;
    expect(exportButton.disabled).toBe(exportDisabled);
    fireEvent.click(exportButton);
    const add = screen.queryByRole('button', { name: 'Add to investigation' });
    expect(!!add).toBe(mayAdd);
    if (add) fireEvent.click(add);
    expect(chosen).toEqual([...(exportDisabled ? [] : [`export ${event.id}`]), ...(mayAdd ? [`add ${event.id}`] : [])]);
  });
});
