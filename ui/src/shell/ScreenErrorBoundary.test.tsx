import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, expect, it, vi } from 'vitest';
import { ScreenErrorBoundary } from './ScreenErrorBoundary';

afterEach(cleanup);

function Broken({ thrown }: { thrown: unknown }): never {
  throw thrown;
}

it.each([
  [new Error('cameras is undefined'), 'cameras is undefined'],
  ['<b>not markup</b>', '<b>not markup</b>'],
])('a screen that throws %o is replaced by the failure block, its message as text', (thrown, shown) => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  const reload = vi.fn();
  render(
    <ScreenErrorBoundary reload={reload}>
      <Broken thrown={thrown} />
    </ScreenErrorBoundary>,
  );
  expect(screen.getByText('This screen stopped working')).toBeTruthy();
  expect(screen.getByText('Choose another section, or load the page again.')).toBeTruthy();
  expect(screen.getByText(shown).tagName).toBe('CODE');
  fireEvent.click(screen.getByRole('button', { name: 'Reload' }));
  expect(reload).toHaveBeenCalledOnce();
});
