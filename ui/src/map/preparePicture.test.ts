// @vitest-environment node
// The size ladder: which sizes and qualities a picture is tried at, and
// which result wins.
import { describe, expect, it } from 'vitest';
import { fitPicture, nameFromFile, pictureSummary, PICTURE_LIMIT } from './preparePicture';

/** An encoder that records each try and answers a JPEG of the size `sizeOf` gives. */
function encoder(sizeOf: (w: number, h: number, q: number) => number) {
  const tries: string[] = [];
  const encode = (w: number, h: number, q: number) => {
    tries.push(`${w}x${h}@${q}`);
    const prefix = 'data:image/jpeg;base64,';
    return prefix + 'A'.repeat(Math.max(0, sizeOf(w, h, q) - prefix.length));
  };
  return { tries, encode };
}

describe('fitting a picture', () => {
  it('tries a 4000 × 3000 drawing size by size, quality by quality, and takes the first that fits', () => {
    const { tries, encode } = encoder((w, _h, q) => (w === 1280 && q === 0.6 ? PICTURE_LIMIT : PICTURE_LIMIT + 1));
    const result = fitPicture({ width: 4000, height: 3000 }, encode);
    expect(tries).toEqual([
      '1600x1200@0.84', '1600x1200@0.72', '1600x1200@0.6', '1600x1200@0.5',
      '1280x960@0.84', '1280x960@0.72', '1280x960@0.6',
    ]);
    expect(result).toMatchObject({ width: 1280, height: 960 });
    expect(result!.dataUrl).toHaveLength(PICTURE_LIMIT);
  });

  it('tries a small picture once per quality at its own size, and refuses what never fits', () => {
    const { tries, encode } = encoder(() => PICTURE_LIMIT + 1);
    expect(fitPicture({ width: 700, height: 500 }, encode)).toBeNull();
    expect(tries).toEqual(['700x500@0.84', '700x500@0.72', '700x500@0.6', '700x500@0.5']);
  });

  it('keeps a tall picture at least 1 px wide and takes only JPEG answers', () => {
    const { tries, encode } = encoder(() => 100);
    expect(fitPicture({ width: 1, height: 5000 }, encode)).toMatchObject({ width: 1, height: 1600 });
    expect(tries).toEqual(['1x1600@0.84']);
    // A browser that can't encode JPEG answers PNG: never stored as if it were one.
    expect(fitPicture({ width: 10, height: 10 }, () => 'data:image/png;base64,AAAA')).toBeNull();
  });
});

describe('the dialog texts for a picture', () => {
  it.each([
    ['ground_floor-plan.png', 'ground floor plan'],
    ['  __Level--2__.final.jpeg', 'Level 2 .final'],
    [`${'a'.repeat(70)}.webp`, 'a'.repeat(60)],
  ])('names %s as %s', (file, name) => {
    expect(nameFromFile(file)).toBe(name);
  });

  it('shows the size in KB with thousands separators', () => {
    expect(pictureSummary({ dataUrl: 'x'.repeat(2_000_000), width: 1600, height: 1200 })).toBe('1600 × 1200 · 1,465 KB');
    expect(pictureSummary({ dataUrl: 'x', width: 1, height: 1 })).toBe('1 × 1 · 1 KB');
  });
});
