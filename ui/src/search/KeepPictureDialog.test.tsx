import { cleanup, fireEvent, screen } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { loadCore } from '../core/testing';
import { json } from '../core/testing';
import type { EventFace } from '../core/wasm';
import type { KeepTarget } from './eventDetails';
import { KeepPictureDialog } from './KeepPictureDialog';
import { mountInConsole, settle } from '../common/testing/mountInConsole';
import { consoleEvent } from '../core/testEvents';

beforeAll(loadCore);
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const MEMORY = { people: [{ id: 'p1', name: 'Ann' }, { id: 'p2', name: 'Bob' }], vehicles: [{ id: 'v1', name: 'Red van' }] };
const face = (profile_id: string | null): EventFace => ({ box: [0.1, 0.2, 0.3, 0.4], match: 'sure', profile_id, name: null, similarity: null });

function mount(target: KeepTarget, addPicture: () => Response) {
  const created: unknown[] = [];
  const added: unknown[] = [];
  const onDone = vi.fn();
  const onClose = vi.fn();
  mountInConsole(<KeepPictureDialog target={target} onClose={onClose} onDone={onDone} />, (r, path, body) => {
    if (path === '/v1/ai/memory') return json(200, MEMORY);
    if (path === '/v1/ai/memory/profiles' && r.method === 'POST') {
      created.push(body);
      return json(200, { id: 'p9', name: (body as { name: string }).name, kind: 'person' });
    }
    if (/^\/v1\/ai\/memory\/profiles\/[^/]+\/pictures$/.test(path)) {
      added.push({ path, body });
      return addPicture();
    }
  });
  return { created, added, onDone, onClose };
}

const choice = () => screen.getByLabelText<HTMLSelectElement>(/Who is this\?|Which vehicle is this\?/);
const keepButton = () => screen.getByRole<HTMLButtonElement>('button', { name: 'Keep picture' });

describe('KeepPictureDialog', () => {
  it('preselects the person the face points to, and keeps only that face', async () => {
    const event = consoleEvent({ id: 'ev1', face_snapshot_url: '/f.jpg', recognised: { faces: [face(null), face('p2')], vehicle: null } });
    const { added, created } = mount({ event, kind: 'person', face: 1 }, () => json(200, { face: 'ok' }));
    await settle();
    expect(screen.getByRole('dialog', { name: 'Use this face' })).toBeTruthy();
    expect(choice().value).toBe('p2');
    expect(screen.getByText('Only this face is kept, with a little room around it.')).toBeTruthy();
    fireEvent.click(keepButton());
    await settle();
    expect(created).toEqual([]);
    expect(added).toEqual([{ path: '/v1/ai/memory/profiles/p2/pictures', body: { event_id: 'ev1', face: 1 } }]);
    expect(screen.getByText("Picture kept. Bob's face is on file.")).toBeTruthy();
  });

  it('an unknown vehicle needs a name for a new one', async () => {
    const event = consoleEvent({ category: 'vehicle', vehicle_snapshot_url: '/v.jpg', recognised: { faces: [], vehicle: { match: 'none', profile_id: 'v7' } as never } });
    mount({ event, kind: 'vehicle' }, () => json(200, {}));
    await settle();
    expect(choice().value).toBe('');
    expect(screen.getByRole('option', { name: 'A new vehicle…' })).toBeTruthy();
    expect(keepButton().disabled).toBe(true);
    fireEvent.input(screen.getByLabelText('Name'), { target: { value: '   ' } });
    expect(keepButton().disabled).toBe(true);
    fireEvent.input(screen.getByLabelText('Name'), { target: { value: 'Blue car' } });
    expect(keepButton().disabled).toBe(false);
  });

  it('a retry after a failed picture adds the picture without making the person again', async () => {
    let fail = true;
    const event = consoleEvent({ id: 'ev2', category: 'person', best_snapshot_url: '/b.jpg' });
    const { created, added, onDone, onClose } = mount({ event, kind: 'person' }, () =>
      fail ? json(500, { error: 'disk full' }) : json(200, { face: 'pending' }),
    );
    await settle();
    fireEvent.input(screen.getByLabelText('Name'), { target: { value: '  Carol  ' } });
    fireEvent.click(keepButton());
    await settle();
    expect(created).toEqual([{ kind: 'person', name: 'Carol' }]);
    expect(screen.getByRole('alert').textContent).toContain('Disk full');
    expect(choice().value).toBe('p9');
    expect(onDone).toHaveBeenCalledTimes(1);
    expect(onClose).not.toHaveBeenCalled();

    fail = false;
    fireEvent.click(keepButton());
    await settle();
    expect(created.length).toBe(1);
    expect(added.length).toBe(2);
    expect(screen.getByText('Picture kept for Carol. Its face is put on file once face recognition is running.')).toBeTruthy();
    expect(onClose).toHaveBeenCalled();
  });
});
