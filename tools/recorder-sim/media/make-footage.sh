#!/usr/bin/env bash
# Makes the simulator's recorded footage with Debian's ffmpeg, at test time:
# a looping minute of fragmented MP4 (H.264 + AAC, one key frame a second),
# a smaller copy for sub streams, a VP9 copy, a copy at a main stream's bit
# rate, and one key-frame still a second at three widths. The main and sub
# copies carry their second of the minute as a code tests can read from a
# frame (see secondCode in ui/e2e/fixtures/frame-code.ts).
# Usage: make-footage.sh <output folder>. Does nothing when the folder is complete.
set -euo pipefail
out=${1:?usage: make-footage.sh <output folder>}
mkdir -p "$out"
stamp="$out/.complete-v2"
[[ -f $stamp ]] && exit 0
# Parallel test workers may all ask at once: one makes the footage, the others wait for it.
exec 9>"$out/.lock"
flock 9
[[ -f $stamp ]] && exit 0

FF=(ffmpeg -v error -y -nostdin)
SECONDS_LONG=60
src() { # size, extra video filter
  echo "-f lavfi -t $SECONDS_LONG -i testsrc2=size=$1:rate=25${2:+,$2} -f lavfi -t $SECONDS_LONG -i sine=frequency=440:sample_rate=48000"
}
# The frame's second (0-59) in the bottom left corner of a W x H picture: on
# a black band, a white box for each bit that is set (bits 0-5 from the left),
# then one white box that is always there. A unit s is W/32 pixels: box k
# spans x from s/2 + k*s for 3s/4, and y from H - 3s/2 for s.
second_code() { # width, height
  local s=$(($1 / 32)) h=$2 k f
  f="drawbox=x=0:y=$((h - 2 * s)):w=$((9 * s)):h=$((2 * s)):color=black:t=fill"
  for k in 0 1 2 3 4 5 6; do
    f+=",drawbox=x=$((s / 2 + k * s)):y=$((h - 3 * s / 2)):w=$((3 * s / 4)):h=$s:color=white:t=fill"
    ((k < 6)) && f+=":enable='eq(mod(floor(t/$((1 << k)))\\,2)\\,1)'"
  done
  echo "$f"
}
GOP=(-g 25 -keyint_min 25 -sc_threshold 0)
FRAG=(-movflags frag_keyframe+empty_moov+default_base_moof)
AAC=(-c:a aac -b:a 64k -ac 1)
H264=(-c:v libx264 -preset veryfast -pix_fmt yuv420p)

# shellcheck disable=SC2046
"${FF[@]}" $(src 640x360 "$(second_code 640 360)") "${H264[@]}" "${GOP[@]}" "${AAC[@]}" "${FRAG[@]}" "$out/main.mp4" &
# shellcheck disable=SC2046
"${FF[@]}" $(src 320x180 "$(second_code 320 180)") "${H264[@]}" "${GOP[@]}" "${AAC[@]}" "${FRAG[@]}" "$out/sub.mp4" &
# shellcheck disable=SC2046
"${FF[@]}" $(src 640x360) -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -row-mt 1 -b:v 500k \
  "${GOP[@]}" "${AAC[@]}" "${FRAG[@]}" "$out/vp9.mp4" &
# Noise keeps the encoder from squeezing the picture below a main stream's rate.
# shellcheck disable=SC2046
"${FF[@]}" $(src 640x360 noise=alls=40:allf=t) "${H264[@]}" -b:v 4M -minrate 4M -maxrate 4M -bufsize 4M \
  "${GOP[@]}" "${AAC[@]}" "${FRAG[@]}" "$out/heavy.mp4" &
wait

for width in 160 320 640; do
  mkdir -p "$out/stills/$width"
  "${FF[@]}" -skip_frame nokey -i "$out/main.mp4" -fps_mode passthrough -vf "scale=$width:-2" -q:v 5 \
    -start_number 0 "$out/stills/$width/%02d.jpg" &
done
wait
touch "$stamp"
