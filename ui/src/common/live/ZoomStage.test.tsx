import { cleanup, fireEvent, render } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { loadCore } from '../../core/testing';
import { ZoomStage } from './ZoomStage';

beforeAll(loadCore);
afterEach(cleanup);

// A 400 × 200 box at the page's origin.
function stage(onClick = vi.fn()) {
  const view = render(
    <div onClick={onClick}>
      <ZoomStage>
        <span>picture</span>
      </ZoomStage>
    </div>,
  );
  const box = view.container.querySelector<HTMLElement>('.zoom-stage')!;
  box.getBoundingClientRect = () => ({ left: 0, top: 0, width: 400, height: 200, right: 400, bottom: 200, x: 0, y: 0, toJSON: () => ({}) });
  const content = () => view.container.querySelector<HTMLElement>('.zoom-content')!;
  const chip = () => view.container.querySelector<HTMLElement>('.zoom-chip');
  return { box, content, chip, onClick };
}

function wheel(box: HTMLElement, deltaY: number, x: number, y: number) {
  const event = new WheelEvent('wheel', { bubbles: true, cancelable: true, deltaY });
  // The test DOM's wheel events carry no pointer position of their own.
  Object.defineProperties(event, { clientX: { value: x }, clientY: { value: y } });
  fireEvent(box, event);
  expect(event.defaultPrevented).toBe(true);
}
const press = (box: HTMLElement, type: string, x: number, y: number) =>
  fireEvent(box, new PointerEvent(type, { bubbles: true, button: 0, pointerId: 1, clientX: x, clientY: y }));

describe('ZoomStage', () => {
  it('zooms in around the pointer and back out to the whole picture, chip and transform gone', () => {
    const { box, content, chip } = stage();
    wheel(box, -347, 100, 50);
    // e^(0.694) ≈ 2: the point under the pointer (a quarter across, a quarter down) stays put.
    expect(content().style.transform).toMatch(/^translate\(-25(\.\d+)?%, -25(\.\d+)?%\) scale\(2(\.\d+)?\)$/);
    expect(chip()?.textContent).toBe('2.0×');
    expect(chip()?.title).toBe('Reset zoom (double-click)');
    wheel(box, 347, 100, 50);
    expect(content().style.transform).toBe('');
    expect(chip()).toBeNull();
  });

  it('lets a click after small pointer steps open the tile, but stops the click that ends a pan', async () => {
    const { box, onClick } = stage();
    wheel(box, -347, 200, 100);
    press(box, 'pointerdown', 200, 100);
    for (let i = 1; i <= 5; i++) press(box, 'pointermove', 200 + 2 * i, 100);
    press(box, 'pointerup', 210, 100);
    fireEvent.click(box);
    expect(onClick).toHaveBeenCalledTimes(1);
    await new Promise((turn) => setTimeout(turn, 0));

    press(box, 'pointerdown', 200, 100);
    press(box, 'pointermove', 240, 100);
    press(box, 'pointerup', 240, 100);
    fireEvent.click(box);
    expect(onClick).toHaveBeenCalledTimes(1);
    await new Promise((turn) => setTimeout(turn, 0));
    fireEvent.click(box);
    expect(onClick).toHaveBeenCalledTimes(2);
  });

  it('resets on a double click or the chip, neither reaching the tile', () => {
    const { box, chip, onClick } = stage();
    wheel(box, -347, 200, 100);
    fireEvent.click(chip()!);
    expect(chip()).toBeNull();
    wheel(box, -347, 200, 100);
    fireEvent.dblClick(box);
    expect(chip()).toBeNull();
    expect(onClick).not.toHaveBeenCalled();
  });
});
