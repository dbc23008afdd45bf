#!/usr/bin/env bash
# Makes the simulator's live video once: a looping 30 s recording cut into
# 1 s fragmented-MP4 HLS segments, at full size (main) and small (sub), and
# a baseline H.264 file without B-frames for WebRTC. Nothing keeps encoding:
# the simulator serves a sliding playlist over these segments.
# Usage: make-live.sh [output folder]   (default: build/live-media)
set -euo pipefail
out=${1:-"$(cd "$(dirname "$0")/../../.." && pwd)/build/live-media"}
stamp="$out/.made-v1"
[[ -f $stamp ]] && exit 0
mkdir -p "$out"
tmp=$(mktemp -d "$out/.making.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

FF=(ffmpeg -v error -y -nostdin)
SECONDS_LONG=30
# One keyframe a second with no scene cuts, so every segment starts with one.
GOP=(-g 25 -keyint_min 25 -sc_threshold 0)

ladder() { # name size
  mkdir -p "$tmp/$1"
  "${FF[@]}" -t "$SECONDS_LONG" -f lavfi -i "testsrc2=size=$2:rate=25" -t "$SECONDS_LONG" -f lavfi -i sine=frequency=440:sample_rate=48000 \
    -c:v libx264 -preset veryfast -pix_fmt yuv420p "${GOP[@]}" -c:a aac -b:a 64k -ac 1 \
    -f hls -hls_time 1 -hls_playlist_type vod -hls_segment_type fmp4 -hls_fmp4_init_filename init.mp4 \
    -hls_segment_filename "$tmp/$1/seg%03d.m4s" "$tmp/$1/index.m3u8"
}

ladder main 640x360 &
ladder sub 320x180 &
"${FF[@]}" -t "$SECONDS_LONG" -f lavfi -i testsrc2=size=640x360:rate=25 -c:v libx264 -preset veryfast -profile:v baseline \
  -pix_fmt yuv420p "${GOP[@]}" -an "$tmp/rtc-baseline.mp4" &
wait -n && wait -n && wait -n

for part in main sub rtc-baseline.mp4; do
  rm -rf "${out:?}/$part"
  mv "$tmp/$part" "$out/$part"
done
touch "$stamp"
