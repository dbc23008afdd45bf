import { cleanup, render } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { PlaybackKeys } from './PlaybackKeys';

const POS = 1_700_000_000_000;

afterEach(cleanup);

function rig(dialogOpen = false, extra?: (e: KeyboardEvent) => boolean) {
  const calls: string[] = [];
  const transport = {
    setPlaying: (flag: boolean) => calls.push(`play ${flag}`),
    stepSpeed: (d: number) => calls.push(`speed ${d}`),
  };
  const controller = {
    act: (fn: (t: never, now: number) => void) => fn(transport as never, 0),
    seek: (ms: number) => calls.push(`seek ${ms - POS}`),
    playingNow: () => true,
    positionNow: () => POS,
  };
  render(<PlaybackKeys controller={controller} dialogOpen={dialogOpen} extra={extra} />);
  return calls;
}

function press(key: string, init: KeyboardEventInit = {}, target: EventTarget = window): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init });
  target.dispatchEvent(event);
  return event;
}

describe('playback keys', () => {
  it.each([
    [' ', {}, 'play false'],
    ['k', {}, 'play false'],
    ['ArrowLeft', {}, 'seek -10000'],
    ['ArrowRight', { shiftKey: true }, 'seek 60000'],
    ['j', {}, 'speed -1'],
    ['L', {}, 'speed 1'],
  ])('%j %j does %s', (key, init, action) => {
    const calls = rig();
    expect(press(key, init).defaultPrevented).toBe(true);
    expect(calls).toEqual([action]);
  });

  it('leaves the key alone in a dialog, in a field, with Ctrl, and for Space on a button', () => {
    const calls = rig(true);
    press('k');
    expect(calls).toEqual([]);
    const open = rig();
    const input = document.body.appendChild(document.createElement('input'));
    const button = document.body.appendChild(document.createElement('button'));
    press('k', {}, input);
    press('ArrowLeft', { ctrlKey: true });
    expect(press(' ', {}, button).defaultPrevented).toBe(false);
    expect(open).toEqual([]);
  });

  it('hands other keys to the screen and prevents only those it used', () => {
    const extra = vi.fn((e: KeyboardEvent) => e.key === 'm');
    rig(false, extra);
    expect(press('m').defaultPrevented).toBe(true);
    expect(press('x').defaultPrevented).toBe(false);
    expect(extra).toHaveBeenCalledTimes(2);
  });
});
