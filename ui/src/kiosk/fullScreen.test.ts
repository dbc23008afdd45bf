import { afterEach, describe, expect, it, vi } from 'vitest';
import { askFullScreen, fullScreenWish, setFullScreenWish, WISH_EVENT } from './fullScreen';

function browser({ offered = true, windowCoversScreen = false, answer = Promise.resolve() } = {}) {
  const request = vi.fn(() => answer);
  Object.defineProperty(document, 'fullscreenEnabled', { value: offered, configurable: true });
  Object.defineProperty(document.documentElement, 'requestFullscreen', { value: request, configurable: true });
  vi.spyOn(window, 'innerWidth', 'get').mockReturnValue(windowCoversScreen ? 1920 : 1280);
  vi.spyOn(window, 'innerHeight', 'get').mockReturnValue(windowCoversScreen ? 1080 : 720);
  vi.spyOn(screen, 'width', 'get').mockReturnValue(1920);
  vi.spyOn(screen, 'height', 'get').mockReturnValue(1080);
  return request;
}

describe('asking for full screen at a press', () => {
  afterEach(() => {
    vi.restoreAllMocks();
    setFullScreenWish(true);
  });

  it('a refusal turns the wish off and says so, so later presses stop asking', async () => {
    const request = browser({ answer: Promise.reject(new Error('not allowed')) });
    const heard = vi.fn();
    window.addEventListener(WISH_EVENT, heard);
    askFullScreen();
    await vi.waitFor(() => expect(fullScreenWish()).toBe(false));
    expect(heard).toHaveBeenCalledTimes(1);
    askFullScreen();
    expect(request).toHaveBeenCalledTimes(1);
    window.removeEventListener(WISH_EVENT, heard);
  });

  it.each([
    ['a browser started in its own kiosk mode', { windowCoversScreen: true }],
    ['a browser that does not offer it', { offered: false }],
  ])('does not ask in %s', (_, options) => {
    const request = browser(options);
    askFullScreen();
    expect(request).not.toHaveBeenCalled();
    expect(fullScreenWish()).toBe(true);
  });
});
