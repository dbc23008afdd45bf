import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider, useErrorToast, useToast, type ShowToast } from './Toasts';

let show: ShowToast;
let showError: (error: unknown) => void;
function Grab() {
  show = useToast();
  showError = useErrorToast();
  return null;
}

function texts(): string[] {
  return Array.from(document.querySelectorAll('.toast-text')).map((node) => node.textContent ?? '');
}

describe('toasts', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    render(
      <ToastProvider>
        <Grab />
      </ToastProvider>,
    );
  });
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  it('keeps at most three, pushing out the oldest', () => {
    act(() => void ['one', 'two', 'three', 'four'].forEach((text) => show(text)));
    expect(texts()).toEqual(['two', 'three', 'four']);
    expect(document.querySelector('.toasts')?.getAttribute('aria-live')).toBe('polite');
  });

  it('go after 3.2 s, an error after 6 s, one with an action after 8 s', () => {
    act(() => {
      show('saved');
      show('failed', 'error');
      show('deleted', 'ok', { label: 'Undo', run: () => {} });
    });
    const after = (ms: number) => {
      act(() => void vi.advanceTimersByTime(ms));
      return texts();
    };
    expect(after(3199)).toEqual(['saved', 'failed', 'deleted']);
    expect(after(1)).toEqual(['failed', 'deleted']);
    expect(after(2799)).toEqual(['failed', 'deleted']);
    expect(after(1)).toEqual(['deleted']);
    expect(after(1999)).toEqual(['deleted']);
    expect(after(1)).toEqual([]);
  });

  it('an action button removes its toast and runs the action', () => {
    const run = vi.fn();
    act(() => void show('Camera removed', 'ok', { label: 'Undo', run }));
    act(() => void fireEvent.click(screen.getByRole('button', { name: 'Undo' })));
    expect(run).toHaveBeenCalledTimes(1);
    expect(texts()).toEqual([]);
  });

  it('word a failure for people and mark it as an error', () => {
    act(() => void showError({ kind: 'server', status: 500, message: 'camera not found' }));
    const toast = document.querySelector('.toast');
    expect(toast?.textContent).toBe('Camera not found');
    expect(toast?.classList.contains('danger')).toBe(true);
  });
});

it('show does nothing outside a provider', () => {
  render(<Grab />);
  expect(() => show('nobody listens')).not.toThrow();
  expect(texts()).toEqual([]);
  cleanup();
});
