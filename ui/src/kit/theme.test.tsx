import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { applyTheme, readTheme, useTheme, type Theme } from './theme';

const root = document.documentElement;

function prefersLight(light: boolean) {
  vi.stubGlobal('matchMedia', (query: string) => ({ matches: light && query === '(prefers-color-scheme: light)' }));
}

describe('theme', () => {
  beforeEach(() => {
    localStorage.clear();
    root.removeAttribute('data-theme');
  });
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  it.each([
    ['light', false, 'light'],
    ['dark', true, 'dark'],
    [null, true, 'light'],
    [null, false, 'dark'],
    ['blue', true, 'light'],
    ['Light', false, 'dark'],
  ])('stored %j with a light system %j reads as %j', (stored, light, theme) => {
    if (stored !== null) localStorage.setItem('torvena.theme', stored);
    prefersLight(light);
    expect(readTheme()).toBe(theme);
  });

  it('stores only when asked, and storage failures change nothing else', () => {
    localStorage.setItem('torvena.theme', 'blue');
    applyTheme('light');
    expect(root.getAttribute('data-theme')).toBe('light');
    expect(localStorage.getItem('torvena.theme')).toBe('blue');
    applyTheme('dark', true);
    expect(localStorage.getItem('torvena.theme')).toBe('dark');

    vi.stubGlobal('localStorage', {
      getItem: () => {
        throw new Error('blocked');
      },
      setItem: () => {
        throw new Error('quota');
      },
    });
    prefersLight(true);
    expect(readTheme()).toBe('light');
    expect(() => applyTheme('light', true)).not.toThrow();
    expect(root.getAttribute('data-theme')).toBe('light');
  });

  it('every control follows the root attribute, whoever changes it', async () => {
    root.setAttribute('data-theme', 'light');
    function Toggle({ name }: { name: string }) {
      const [theme, setTheme] = useTheme();
      const next: Theme = theme === 'light' ? 'dark' : 'light';
      return <button onClick={() => setTheme(next)}>{`${name} ${theme}`}</button>;
    }
    render(
      <>
        <Toggle name="menu" />
        <Toggle name="settings" />
      </>,
    );
    expect(screen.getByRole('button', { name: 'settings light' })).toBeTruthy();
    await act(async () => void fireEvent.click(screen.getByRole('button', { name: 'menu light' })));
    expect(screen.getByRole('button', { name: 'settings dark' })).toBeTruthy();
    expect(localStorage.getItem('torvena.theme')).toBe('dark');
    // An attribute without a value counts as dark.
    await act(async () => void root.setAttribute('data-theme', 'light'));
    expect(screen.getByRole('button', { name: 'menu light' })).toBeTruthy();
    await act(async () => void root.setAttribute('data-theme', ''));
    expect(screen.getByRole('button', { name: 'menu dark' })).toBeTruthy();
  });
});
