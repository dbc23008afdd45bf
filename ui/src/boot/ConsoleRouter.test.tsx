import { act, cleanup, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ConsoleRouter } from './ConsoleRouter';

afterEach(() => {
  cleanup();
  history.replaceState(null, '', '#/');
});

function route(answer: () => Promise<unknown>, fresh = false) {
  // Any answer at all, as a recorder might send it.
  const api = { setupStatus: vi.fn(async () => (await answer()) as never) };
  const refreshCameras = vi.fn(() => Promise.reject(new Error('ignored')));
  render(
    <ConsoleRouter
      api={api}
      refreshCameras={refreshCameras}
      fresh={fresh}
      onSignOut={() => {}}
      wall={() => <p>wall</p>}
      onboarding={({ onDone }) => <button onClick={onDone}>done</button>}
      shell={({ onRunSetup }) => <button onClick={onRunSetup}>run set-up</button>}
    />,
  );
  return { api, refreshCameras };
}

describe('ConsoleRouter', () => {
  it.each<[string, () => Promise<unknown>, boolean, string]>([
    ['set-up required', async () => ({ setup_required: true }), false, 'done'],
    ['set-up done', async () => ({ setup_required: false }), false, 'run set-up'],
    ['a failed check', () => Promise.reject(new Error('down')), false, 'run set-up'],
    ['a failed check right after the first set-up', () => Promise.reject(new Error('down')), true, 'done'],
    ['set-up done right after the first set-up', async () => ({ setup_required: false }), true, 'done'],
  ])('%s opens %s', async (_, answer, fresh, button) => {
    route(answer, fresh);
    expect(await screen.findByRole('button', { name: button })).toBeTruthy();
  });

  it('finishing the wizard reloads the cameras and opens the shell, which can run it again', async () => {
    const { refreshCameras } = route(async () => ({ setup_required: true }));
    const done = await screen.findByRole('button', { name: 'done' });
    act(() => done.click());
    await screen.findByRole('button', { name: 'run set-up' });
    expect(refreshCameras).toHaveBeenCalledOnce();
    act(() => screen.getByRole('button', { name: 'run set-up' }).click());
    expect(await screen.findByRole('button', { name: 'done' })).toBeTruthy();
  });

  it('a monitor window shows only the wall and asks nothing', async () => {
    history.replaceState(null, '', '#/wall?cams=a');
    const { api } = route(async () => ({ setup_required: true }));
    expect(screen.getByText('wall')).toBeTruthy();
    expect(api.setupStatus).not.toHaveBeenCalled();
  });
});
