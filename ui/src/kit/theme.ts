// The light and dark themes. The theme lives in the root element's
// `data-theme` attribute; the user's choice is kept in local storage.
import { useEffect, useState } from 'preact/hooks';

export type Theme = 'light' | 'dark';

export const THEME_KEY = 'torvena.theme';

function storedTheme(): Theme | null {
  try {
    const value = localStorage.getItem(THEME_KEY);
    return value === 'light' || value === 'dark' ? value : null;
  } catch {
    // Private mode or a blocked store: follow the system for this page.
    return null;
  }
}

/** The stored choice, else the system's preference (dark unless it asks for light). */
export function readTheme(): Theme {
  const stored = storedTheme();
  if (stored) return stored;
  const prefersLight = typeof matchMedia === 'function' && matchMedia('(prefers-color-scheme: light)').matches;
  return prefersLight ? 'light' : 'dark';
}

export function applyTheme(theme: Theme, store = false): void {
  document.documentElement.setAttribute('data-theme', theme);
  if (!store) return;
  try {
    localStorage.setItem(THEME_KEY, theme);
  } catch {
    // A full or blocked store still changes the theme for this page.
  }
}

function rootTheme(): Theme {
  return document.documentElement.getAttribute('data-theme') === 'light' ? 'light' : 'dark';
}

/**
 * The current theme and a setter that stores the choice. It follows the root
 * attribute rather than its own state, so every theme control on the page
 * stays in step.
 */
export function useTheme(): [Theme, (theme: Theme) => void] {
  const [theme, setTheme] = useState<Theme>(() =>
    document.documentElement.hasAttribute('data-theme') ? rootTheme() : readTheme(),
  );
  useEffect(() => {
    const observer = new MutationObserver(() => setTheme(rootTheme()));
    observer.observe(document.documentElement, { attributes: true, attributeFilter: ['data-theme'] });
    return () => observer.disconnect();
  }, []);
  return [theme, chooseTheme];
}

function chooseTheme(theme: Theme): void {
  applyTheme(theme, true);
}
