#!/usr/bin/env bash
# Makes the simulator's recorded footage with Debian's ffmpeg, at test time:
# a looping minute of fragmented MP4 (H.264 + AAC, one key frame a second),
# a smaller copy for sub streams, a VP9 copy, a copy at a main stream's bit
# rate, and one key-frame still a second at three widths.
# Usage: make-footage.sh <output folder>. Does nothing when the folder is complete.
set -euo pipefail
out=${1:?usage: make-footage.sh <output folder>}
mkdir -p "$out"
stamp="$out/.complete-v1"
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
GOP=(-g 25 -keyint_min 25 -sc_threshold 0)
FRAG=(-movflags frag_keyframe+empty_moov+default_base_moof)
AAC=(-c:a aac -b:a 64k -ac 1)
H264=(-c:v libx264 -preset veryfast -pix_fmt yuv420p)

# shellcheck disable=SC2046
"${FF[@]}" $(src 640x360) "${H264[@]}" "${GOP[@]}" "${AAC[@]}" "${FRAG[@]}" "$out/main.mp4" &
# shellcheck disable=SC2046
"${FF[@]}" $(src 320x180) "${H264[@]}" "${GOP[@]}" "${AAC[@]}" "${FRAG[@]}" "$out/sub.mp4" &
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
