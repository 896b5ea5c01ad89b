#!/usr/bin/env bash
# gazonne-shots --video, decoded back with FFmpeg: one WebM per goal, its size, frame
# count, duration and Opus sound stream, whose decoded peak stays below full scale; the
# same file twice gives the same decoded frames; the first frame matches the viewer's
# picture of it. Then the seed form.
set -euo pipefail
source "$(dirname "$0")/commun.sh"
shots="$app/gazonne-shots"
graine=2026; images=9000

"$reference" $graine $images "$taille" 1 "$tmp"
head -n 301 "$tmp/Ralenti.txt" > "$tmp/un.txt"
head -n 602 "$tmp/Ralenti.txt" > "$tmp/deux.txt"

# Probes one video: width, height, frames, duration, audio codec.
sonde() {
  local f="$1"
  local v a
  v=$(ffprobe -v error -select_streams v:0 -count_frames \
        -show_entries stream=codec_name,width,height,nb_read_frames -of csv=p=0 "$f")
  a=$(ffprobe -v error -select_streams a:0 -show_entries stream=codec_name -of csv=p=0 "$f")
  d=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$f")
  echo "$v,$a,$d"
}

# Two goals from the file, at the viewer's size: two files, each 350 frames (100 replay
# frames of 50 ms and the 2 s pause, at 50 frames per second), 7 s, VP9 and Opus.
"$shots" --goals "$tmp/deux.txt" --video "$tmp/v1" --size "$taille" --sounds "$app/SONS" > "$tmp/liste"
[ "$(wc -l < "$tmp/liste")" -eq 2 ] || echec "two videos expected: $(cat "$tmp/liste")"
for f in "$tmp/v1/but-001.webm" "$tmp/v1/but-002.webm"; do
  s=$(sonde "$f")
  echo "$(basename "$f"): $s"
  IFS=, read -r codec l h n audio duree <<< "$s"
  [ "$codec" = vp9 ] || echec "$f: video codec $codec"
  [ "${l}x$h" = "$taille" ] || echec "$f: size ${l}x$h"
  [ "$n" -eq 350 ] || echec "$f: $n frames"
  [ "$audio" = opus ] || echec "$f: audio $audio"
  awk -v d="$duree" 'BEGIN { exit !(d >= 6.99 && d <= 7.03) }' || echec "$f: duration $duree"
done

# The sound below full scale once decoded (the goal sound over the crowd used to come back at
# 1.03): the peak of the decoded samples, in floating point, at most -1 dBFS.
for f in "$tmp/v1/but-001.webm" "$tmp/v1/but-002.webm"; do
  crete=$(ffmpeg -hide_banner -nostats -i "$f" -map 0:a -af astats=measure_perchannel=none:measure_overall=Peak_level \
            -f null - 2>&1 | sed -n 's/.*Peak level dB: *//p' | tail -n1)
  echo "$(basename "$f"): decoded sound peak $crete dBFS"
  awk -v c="$crete" 'BEGIN { exit !(c != "" && c + 0 <= -1.0) }' || echec "$f: decoded sound peak $crete dBFS"
done

# The same input twice: the same decoded frames.
"$shots" --goals "$tmp/un.txt" --video "$tmp/v2" --size "$taille" --sounds "$app/SONS" > /dev/null
ffmpeg -v error -i "$tmp/v1/but-001.webm" -map 0:v -f framemd5 - | grep -v '^#' > "$tmp/md5-1"
ffmpeg -v error -i "$tmp/v2/but-001.webm" -map 0:v -f framemd5 - | grep -v '^#' > "$tmp/md5-2"
[ "$(wc -l < "$tmp/md5-1")" -eq 350 ] || echec "decoded frames: $(wc -l < "$tmp/md5-1")"
cmp -s "$tmp/md5-1" "$tmp/md5-2" || echec "the same file gave different decoded frames"

# The first frame against the viewer's picture of that frame (VP9 is lossy: a tolerance).
"$gazonne" --replay "$tmp/un.txt" --frames 1 --screenshots "$tmp/vues" --every 1
ffmpeg -v error -i "$tmp/v1/but-001.webm" -frames:v 1 "$tmp/premiere.png"
read -r n total < <(pixels_differents "$tmp/vues/gazonne-000001.png" "$tmp/premiere.png" 12 0 100)
echo "first video frame vs viewer: $n of $total pixels differ by more than 12%"
[ "$n" -le $(( total / 100 )) ] || echec "first frame differs from the viewer's picture ($n pixels)"

# The seed form: the match played headless, one video per goal as it is scored, as many as
# gazonne-match counts in the same frames.
"$shots" --seed $graine --frames 3000 --video "$tmp/v3" --size 320x240 --sounds "$app/SONS" > "$tmp/liste3"
buts=$("$app/gazonne-match" --seed $graine --frames 3000 | grep -o '[0-9]* - [0-9]*' | head -n1 | awk '{print $1 + $3}')
[ "$(wc -l < "$tmp/liste3")" -eq "$buts" ] || echec "seed form: $(wc -l < "$tmp/liste3") videos for $buts goals"
[ "$buts" -ge 1 ] || echec "the seeded match should score in 3000 frames"
s=$(sonde "$tmp/v3/but-001.webm")
[[ "$s" == vp9,320,240,350,opus,* ]] || echec "seed form video: $s"

# A bad file: the reader's message and exit 1.
printf 'Score=1;0\r\nE1:\x01\r\n' > "$tmp/mauvais.txt"
set +e
"$shots" --goals "$tmp/mauvais.txt" --video "$tmp/v4" 2> "$tmp/erreur"; code=$?
set -e
[ $code -eq 1 ] && grep -q "ligne 2 : octet binaire 0x01 en colonne 4" "$tmp/erreur" || echec "bad file: $code $(cat "$tmp/erreur")"
echo "videos OK"
