#!/bin/sh
# Renders the PNG icons from the SVG, one per size listed in ./sizes (the build reads the same
# list). The PNGs are committed, so a build needs no SVG renderer; run this (needs rsvg-convert,
# Debian package librsvg2-bin) after changing the SVG or the sizes.
set -eu
cd "$(dirname "$0")"
for size in $(cat sizes); do
  rsvg-convert -w "$size" -h "$size" -o "${size}x${size}.png" de.pfortwerk.Pfortwerk.svg
done
