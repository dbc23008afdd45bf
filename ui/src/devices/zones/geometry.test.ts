import { describe, expect, it } from 'vitest';
import { area, contains, edgeDistancePx, midpoint, MIN_AREA, moveShape, normalise, pointerToPoint, tagPosition, type Point } from './geometry';

const square: Point[] = [
  [0.2, 0.2],
  [0.6, 0.2],
  [0.6, 0.6],
  [0.2, 0.6],
];

describe('zone geometry', () => {
  it.each<[Point, Point]>([
    [[-0.1, 1.2], [0, 1]],
    [[0.123456, 0.98765], [0.1235, 0.9877]],
  ])('normalises %j to %j', (p, q) => expect(normalise(p)).toEqual(q));

  it('reads a pointer inside the picture box, and the middle of an empty box', () => {
    const box = { left: 100, top: 50, width: 400, height: 200 };
    expect(pointerToPoint(200, 100, box)).toEqual([0.25, 0.25]);
    expect(pointerToPoint(600, 0, box)).toEqual([1, 0]);
    expect(pointerToPoint(10, 10, { ...box, width: 0 })).toEqual([0.5, 0.5]);
  });

  it('measures the area either way round, against the smallest shape allowed', () => {
    expect(area(square)).toBeCloseTo(0.16);
    expect(area([...square].reverse())).toBeCloseTo(0.16);
    const triangle = (a: number): Point[] => [[0, 0], [0.1, 0], [0, (2 * a) / 0.1]];
    expect(area(triangle(0.0004)) < MIN_AREA).toBe(true);
    expect(area(triangle(0.0005)) < MIN_AREA).toBe(false);
  });

  it('finds points inside by winding, a loop drawn either way round', () => {
    expect(contains(square, [0.4, 0.4])).toBe(true);
    expect(contains([...square].reverse(), [0.4, 0.4])).toBe(true);
    expect(contains(square, [0.7, 0.4])).toBe(false);
  });

  it('measures the distance to the nearest edge in screen pixels', () => {
    // 0.05 of a 200-pixel-wide picture beside the right edge.
    expect(edgeDistancePx(square, [0.65, 0.4], 200, 100)).toBeCloseTo(10);
    expect(edgeDistancePx(square, [0.4, 0.1], 200, 100)).toBeCloseTo(10);
    expect(edgeDistancePx(square, [0.7, 0.7], 100, 100)).toBeCloseTo(Math.hypot(10, 10));
  });

  it('moves a shape against the edge without deforming it', () => {
    const moved = moveShape(square, 0.9, -0.5);
    expect(moved).toEqual([
      [0.6, 0],
      [1, 0],
      [1, 0.4],
      [0.6, 0.4],
    ]);
    expect(area(moved)).toBeCloseTo(area(square));
    expect(moveShape(square, 0.1, 0.05)).toEqual([[0.3, 0.25], [0.7, 0.25], [0.7, 0.65], [0.3, 0.65]]);
  });

  it('puts the tag in the middle of the bounding box and new corners mid-edge', () => {
    expect(tagPosition([[0.1, 0.1], [0.5, 0.2], [0.3, 0.9]])).toEqual([0.3, 0.5]);
    expect(midpoint([0.1, 0.1], [0.20001, 0.3])).toEqual([0.15, 0.2]);
  });
});
