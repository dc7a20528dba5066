#!/bin/sh
# Renders each icon's SVG source to the 32 x 32 PNG that the build embeds. Run it after
# changing an SVG and commit both; the build itself needs no SVG renderer.
#
# Each picture is drawn at eight times its size and boxed down, so that one-pixel strokes
# on half-pixel coordinates come out sharp whichever way the renderer rounds.
set -eu
cd "$(dirname "$0")"
for svg in *.svg; do
    convert -background none -density 768 "$svg" -filter box -resize 32x32 \
        -define png:exclude-chunks=date,time -strip -depth 8 "PNG32:${svg%.svg}.png"
done
