#!/usr/bin/env bash
# Renders the icon's PNG sizes from data/sorvane.svg into data/icons/SIZExSIZE/sorvane.png. The
# PNGs are committed, so a build never depends on the renderer: run this after changing the SVG.
# Needs rsvg-convert (Debian's librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../data"
for size in 16 32 48 64 128 256; do
  mkdir -p "icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" sorvane.svg -o "icons/${size}x${size}/sorvane.png"
done
