#!/usr/bin/env bash
# Renders the PNG sizes of the application icon from its SVG. The PNGs are committed, so the
# build does not need a renderer; run this (it needs rsvg-convert, Debian's librsvg2-bin) only
# after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")"

id=io.github.clubdesk.Clubdesk
for size in 16 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" "$id.svg" --output "$id-$size.png"
done
