#!/bin/sh
# Renders the PNG icons from the SVG. The PNGs are committed, so a build needs no SVG renderer;
# run this (needs rsvg-convert, Debian package librsvg2-bin) after changing the SVG.
set -eu
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" -o "${size}x${size}.png" de.pfortwerk.Pfortwerk.svg
done
