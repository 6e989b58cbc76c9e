#!/usr/bin/env bash
# Renders the program's pictures from the SVG sources beside this script (needs rsvg-convert and
# ImageMagick). The results are committed; run this again only after changing a drawing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$here"

rsvg-convert -w 256 -h 256 emblema.svg -o emblema.png
rsvg-convert -w 96 -h 96 emblema.svg -o "$work/96.png"
convert "$work/96.png" -quality 92 -define webp:lossless=true emblema_96.webp
rsvg-convert -w 64 -h 64 emblema.svg -o favicon.png
rsvg-convert -w 360 -h 96 logo.svg -o "$work/logo.png"
convert "$work/logo.png" -define webp:lossless=true logo_360.webp
rsvg-convert -w 960 -h 192 firma.svg -o firma_print.png

# The tray and window icon: every size Windows asks for, each drawn from the source.
sizes=(16 24 32 48 64 128 256)
files=()
for size in "${sizes[@]}"; do
  rsvg-convert -w "$size" -h "$size" emblema.svg -o "$work/$size.png"
  files+=("$work/$size.png")
done
convert "${files[@]}" vqcontrol_v2.ico
