// @vitest-environment node
// The floor plan's fit, zoom and pan: the spot under the pointer stays put
// until the view reaches its bounds.
import { describe, expect, it } from 'vitest';
import { FITTED, fitScale, fractionAt, holdInBounds, pictureRect, wheelFactor, zoomAround } from './planGeometry';

const box = { w: 848, h: 648 };
const picture = { w: 1600, h: 1200 }; // fits at 0.5 with the 24 px margin: 800 × 600, centred at (24, 24)

describe('the floor plan view', () => {
  it('fits the picture inside the margin and never to nothing', () => {
    expect(fitScale(box, picture)).toBe(0.5);
    expect(pictureRect(FITTED, box, picture)).toEqual({ x: 24, y: 24, w: 800, h: 600 });
    expect(fitScale({ w: 10, h: 10 }, picture)).toBe(0.0001);
  });

  it('keeps the point under the pointer while zooming, until the offsets reach their bounds', () => {
    const quarter = { x: 224, y: 174 };
    expect(fractionAt(quarter, FITTED, box, picture)).toEqual([0.25, 0.25]);
    const view = zoomAround(FITTED, 2, box, picture, quarter);
    expect(view).toEqual({ z: 2, px: 200, py: 150 });
    expect(fractionAt(quarter, view, box, picture)).toEqual([0.25, 0.25]);
    const corner = { x: 24, y: 24 };
    const before = fractionAt(corner, view, box, picture);
    const far = zoomAround(view, 100, box, picture, corner);
    expect(far).toEqual({ z: 8, px: 2000, py: 1500 });
    expect(fractionAt(corner, far, box, picture)).toEqual(before);
    // At the fitted picture's own corner the margin is already all the room there is: the offsets stop there.
    const held = zoomAround(FITTED, 2, box, picture, corner);
    expect(held).toEqual({ z: 2, px: (1600 - 848) / 2, py: (1200 - 648) / 2 });
    expect(fractionAt(corner, held, box, picture)[0]).toBeGreaterThan(0);
  });

  it('zooms around the centre by default and holds z within 1..8', () => {
    expect(zoomAround(FITTED, 1.5, box, picture)).toEqual({ z: 1.5, px: 0, py: 0 });
    expect(zoomAround(FITTED, 0.5, box, picture)).toEqual(FITTED);
    expect(holdInBounds({ z: 1, px: 500, py: -500 }, box, picture)).toEqual({ z: 1, px: 24, py: -24 });
  });

  it('turns the wheel into a factor, lines in bigger steps than pixels', () => {
    expect(wheelFactor(-100, false)).toBeCloseTo(Math.exp(0.15));
    expect(wheelFactor(3, true)).toBeCloseTo(Math.exp(-0.15));
  });

  it('places a pointer as fractions held within 0..1, the centre without a picture size', () => {
    expect(fractionAt({ x: 424, y: 174 }, FITTED, box, picture)).toEqual([0.5, 0.25]);
    expect(fractionAt({ x: 0, y: 900 }, FITTED, box, picture)).toEqual([0, 1]);
    expect(fractionAt({ x: 5, y: 5 }, FITTED, box, null)).toEqual([0.5, 0.5]);
  });
});
