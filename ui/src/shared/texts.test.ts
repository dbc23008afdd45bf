// The shared clip page's wording: durations, sizes, file names, the download
// address and the time range over midnight.
import { describe, expect, it } from 'vitest';
import { downloadHref, durationText, rangeText, sharedFileName, sizeText, timelapseText } from './texts';

describe('shared clip texts', () => {
  it.each([
    [90, '1 minute 30 seconds'],
    [1, '1 second'],
    [0, '0 seconds'],
    [-5, '0 seconds'],
    [59.6, '1 minute'],
    [3600, '1 hour'],
    [7325, '2 hours 2 minutes'],
  ])('duration of %s s reads "%s"', (seconds, text) => expect(durationText(seconds)).toBe(text));

  it.each([
    [999, '999 bytes'],
    [-3, '0 bytes'],
    [1000, '1.0 KB'],
    [1_500_000, '1.5 MB'],
    [12_400_000, '12 MB'],
    [999_999, '1000 KB'],
    [5e15, '5000 TB'],
  ])('%s bytes read "%s"', (bytes, text) => expect(sizeText(bytes)).toBe(text));

  it.each([
    ['Front door: "parcel" <b>|?*', 'Front door parcel b.mp4'],
    ['a\\b/c\u0007d   e', 'a b c d e.mp4'],
    ['  /:  ', 'clip.mp4'],
    [undefined, 'clip.mp4'],
  ])('label %j is saved as %j', (label, name) => expect(sharedFileName(label)).toBe(name));

  it.each([
    ['/v1/media/shared/x/video.mp4', '/v1/media/shared/x/video.mp4?download=1'],
    ['https://rec.example/v.mp4?sig=1', 'https://rec.example/v.mp4?sig=1&download=1'],
  ])('%s downloads from %s', (url, href) => expect(downloadHref(url)).toBe(href));

  it('names both days for a clip over midnight, one day otherwise, nothing for a bad time', () => {
    const evening = new Date(2026, 2, 3, 23, 50).toISOString();
    const night = new Date(2026, 2, 4, 0, 10).toISOString();
    const later = new Date(2026, 2, 3, 23, 55).toISOString();
    const over = rangeText(evening, night);
    const within = rangeText(evening, later);
    const day = (d: string) => new Date(d).toLocaleDateString(undefined, { weekday: 'short', month: 'short', day: 'numeric' });
    expect(over).toContain(day(evening));
    expect(over).toContain(`to ${day(night)}, `);
    expect(within.match(new RegExp(day(evening), 'g'))).toHaveLength(1);
    expect(rangeText('not a time', night)).toBe('');
  });

  it('tells a time-lapse its length only when it has one', () => {
    expect(timelapseText('timelapse', '2026-03-03T10:00:00Z', '2026-03-03T10:01:30Z')).toBe('Time-lapse of 1 minute 30 seconds.');
    expect(timelapseText('timelapse', '2026-03-03T10:00:00Z', '2026-03-03T10:00:00Z')).toBeNull();
    expect(timelapseText('clip', '2026-03-03T10:00:00Z', '2026-03-03T10:01:30Z')).toBeNull();
  });
});
