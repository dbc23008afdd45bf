import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DropdownMenu } from './DropdownMenu';

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

// The anchor's box as the window sees it (happy-dom lays nothing out).
function anchorAt(top: number, bottom: number, right = 1000) {
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue({
    top,
    bottom,
    right,
    left: right - 30,
    width: 30,
    height: bottom - top,
    x: right - 30,
    y: top,
    toJSON: () => ({}),
  });
}

function renderMenu(onSelect = vi.fn()) {
  render(
    <div>
      <p>Elsewhere</p>
      <div data-testid="list" style={{ overflow: 'auto' }} />
      <DropdownMenu
        header="admin"
        trigger={(props) => <button {...props}>Account</button>}
        items={[
          { label: 'Settings', onSelect },
          { label: 'Sign out', onSelect, danger: true, divider: true },
          { label: 'Locked', onSelect, disabled: true },
        ]}
      />
    </div>,
  );
  return screen.getByRole('button', { name: 'Account' });
}

async function open(trigger: HTMLElement) {
  await act(async () => void fireEvent.click(trigger));
  return screen.getByRole('menu');
}

describe('DropdownMenu', () => {
  it.each([
    ['opens upward with little room below and more above', 768 - 230, 768 - 200, { bottom: '234px', top: '' }],
    ['opens downward with room below', 100, 130, { top: '134px', bottom: '' }],
    ['opens downward when the room above is no larger', 150, 560, { top: '564px', bottom: '' }],
  ])('%s', async (_, top, bottom, place) => {
    expect(window.innerHeight).toBe(768);
    anchorAt(top, bottom, window.innerWidth - 24);
    const menu = await open(renderMenu());
    expect(menu.style.position).toBe('fixed');
    expect(menu.style.right).toBe('24px');
    expect(menu.style.top).toBe(place.top);
    expect(menu.style.bottom).toBe(place.bottom);
  });

  it('shows its header, rules and item states, and a choice closes it and runs', async () => {
    anchorAt(100, 130);
    const onSelect = vi.fn();
    const trigger = renderMenu(onSelect);
    expect(trigger.getAttribute('aria-haspopup')).toBe('menu');
    expect(trigger.getAttribute('aria-expanded')).toBe('false');
    const menu = await open(trigger);
    expect(trigger.getAttribute('aria-expanded')).toBe('true');
    expect(menu.textContent).toContain('admin');
    expect(menu.querySelectorAll('[role=separator]')).toHaveLength(1);
    expect(screen.getByRole('menuitem', { name: 'Sign out' }).className).toContain('danger');
    expect((screen.getByRole('menuitem', { name: 'Locked' }) as HTMLButtonElement).disabled).toBe(true);
    await act(async () => void fireEvent.click(screen.getByRole('menuitem', { name: 'Settings' })));
    expect(onSelect).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('menu')).toBeNull();
  });

  it.each([
    ['a press outside', () => fireEvent.mouseDown(screen.getByText('Elsewhere'))],
    ['Escape', () => fireEvent.keyDown(document.body, { key: 'Escape' })],
    ['a scroll inside any element', () => fireEvent.scroll(screen.getByTestId('list'))],
    ['a window resize', () => fireEvent(window, new Event('resize'))],
    ['the trigger again', () => fireEvent.click(screen.getByRole('button', { name: 'Account' }))],
  ])('closes on %s', async (_, act_) => {
    anchorAt(100, 130);
    const trigger = renderMenu();
    await open(trigger);
    fireEvent.mouseDown(screen.getByRole('menuitem', { name: 'Settings' }));
    expect(screen.getByRole('menu')).toBeTruthy();
    await act(async () => void act_());
    expect(screen.queryByRole('menu')).toBeNull();
  });
});
