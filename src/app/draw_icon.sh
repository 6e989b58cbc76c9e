#!/usr/bin/env bash
# Draws the program's icon, an amber gauge on the near-black panel colour, into ui/img/vqcontrol_v2.ico.
# The .ico is committed; run this again only to change the drawing (needs ImageMagick).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
amber='#FFB627'
panel='#111814'
convert -size 256x256 xc:none \
  -fill "$panel" -draw "roundrectangle 8,8 247,247 48,48" \
  -fill none -stroke "$amber" -strokewidth 26 -draw "arc 44,52 212,220 135,405" \
  -stroke "$amber" -strokewidth 22 -draw "line 128,136 184,82" \
  -stroke none -fill "$amber" -draw "circle 128,136 128,158" \
  -fill "$panel" -draw "circle 128,136 128,146" \
  -fill "$amber" -draw "roundrectangle 76,196 180,214 9,9" \
  -depth 8 "PNG32:$work/256.png"
sizes=(16 24 32 48 64 128)
for size in "${sizes[@]}"; do
  convert "$work/256.png" -resize "${size}x${size}" -depth 8 "PNG32:$work/$size.png"
done
files=(); for size in "${sizes[@]}"; do files+=("$work/$size.png"); done
convert "${files[@]}" "$work/256.png" "$root/ui/img/vqcontrol_v2.ico"
