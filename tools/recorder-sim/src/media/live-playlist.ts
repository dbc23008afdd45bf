// A live HLS playlist computed from the wall clock over a recording made
// once: segment n of the live stream is segment n mod N of the recording, and
// every wrap is marked as a discontinuity. No encoder keeps running.

export interface VodSegment {
  uri: string;
  duration: number;
}

export interface VodPlaylist {
  map: string | null;
  segments: VodSegment[];
  targetDuration: number;
}

/** Reads the segment list of a VOD playlist written by ffmpeg. */
export function readVodPlaylist(text: string): VodPlaylist {
  const segments: VodSegment[] = [];
  let map: string | null = null;
  let targetDuration = 1;
  let duration: number | null = null;
  for (const raw of text.split(/\r?\n/)) {
    const line = raw.trim();
    if (line.startsWith('#EXT-X-MAP:')) map = /URI="([^"]+)"/.exec(line)?.[1] ?? null;
    else if (line.startsWith('#EXT-X-TARGETDURATION:')) targetDuration = Number(line.slice(22)) || 1;
    else if (line.startsWith('#EXTINF:')) duration = Number.parseFloat(line.slice(8));
    else if (line !== '' && !line.startsWith('#') && duration !== null) {
      segments.push({ uri: line, duration });
      duration = null;
    }
  }
  return { map, segments, targetDuration };
}

/** Segments in the sliding window: enough for a player to sit 3 behind the edge with room to spare. */
export const LIVE_WINDOW = 6;

/** The live playlist at `nowMs`: the last LIVE_WINDOW complete segments. Segments are taken as one target duration each. */
export function livePlaylist(vod: VodPlaylist, nowMs: number): string {
  const n = vod.segments.length;
  const step = vod.targetDuration;
  const last = Math.floor(nowMs / 1000 / step) - 1;
  const first = Math.max(0, last - LIVE_WINDOW + 1);
  const lines = [
    '#EXTM3U',
    '#EXT-X-VERSION:7',
    `#EXT-X-TARGETDURATION:${step}`,
    `#EXT-X-MEDIA-SEQUENCE:${first}`,
    `#EXT-X-DISCONTINUITY-SEQUENCE:${Math.floor(first / n)}`,
  ];
  if (vod.map) lines.push(`#EXT-X-MAP:URI="${vod.map}"`);
  for (let s = first; s <= last; s++) {
    const segment = vod.segments[s % n];
    if (s % n === 0 && s !== first) {
      lines.push('#EXT-X-DISCONTINUITY');
      if (vod.map) lines.push(`#EXT-X-MAP:URI="${vod.map}"`);
    }
    lines.push(`#EXTINF:${segment.duration.toFixed(3)},`, segment.uri);
  }
  return `${lines.join('\n')}\n`;
}
