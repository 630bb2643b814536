#!/bin/bash
# Writes jpegsamples.h: small JPEG files of the kinds Qt's writer cannot make, for the decoder's tests,
# which then need neither tool. Needs ImageMagick 6 and cjpeg (apt-get install imagemagick libjpeg-turbo-progs).
set -euo pipefail
cd "$(dirname "$0")"
magick=/usr/bin/convert-im6.q16
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# 21x13, a size of no whole blocks: a colour ramp, a green box and a yellow diagonal for sharp edges.
"$magick" -size 21x13 gradient:'#ff2000-#2000ff' -fill '#00ff00' -draw 'rectangle 5,3 12,8' \
  -fill yellow -draw 'line 0,12 20,0' "$tmp/drawing.ppm"
printf '0;\n1;\n2;\n' >"$tmp/onebyone"

# name, whether the decoder takes it, and how it is made from the drawing
samples=(
  "restartevery420 true cjpeg -quality 92 -sample 2x2 -restart 1B -optimize"
  "restartgrey true cjpeg -quality 92 -grayscale -restart 2B"
  "sampled422 true cjpeg -quality 92 -sample 2x1 -optimize"
  "sampled440 true cjpeg -quality 92 -sample 1x2 -optimize"
  "adobergb true cjpeg -quality 92 -rgb -optimize"
  "scanpercomponent true cjpeg -quality 92 -sample 1x1 -scans $tmp/onebyone -optimize"
  "sixteenbitquant true cjpeg -quality 10 -sample 2x2"
  "progressive false cjpeg -quality 92 -progressive"
  "arithmetic false cjpeg -quality 92 -arithmetic"
  "cmyk false $magick - -colorspace CMYK -quality 92 jpeg:-"
)

{
  echo "// Kelmora tests: small JPEG files of the kinds Qt's writer cannot make, 21x13 pixels each."
  echo "// Made by make-jpegsamples.sh; do not edit."
  echo "#pragma once"
  echo
  echo "#include <cstdint>"
  echo "#include <ostream>"
  echo "#include <span>"
  echo
  echo "struct jpegsample {"
  echo "    const char* name;"
  echo "    std::span<const std::uint8_t> bytes;"
  echo "    bool decodes; // the program's decoder takes it, rather than leaving it to Qt's"
  echo
  echo "    friend void PrintTo(const jpegsample& s, std::ostream* out) { *out << s.name; }"
  echo "};"
  echo
  for sample in "${samples[@]}"; do
    read -r name _ command <<<"$sample"
    # shellcheck disable=SC2086
    $command <"$tmp/drawing.ppm" >"$tmp/$name.jpg" 2>/dev/null
    echo "inline constexpr std::uint8_t ${name}jpg[] = {"
    od -An -v -tx1 "$tmp/$name.jpg" | sed 's/ *\([0-9a-f][0-9a-f]\)/0x\1,/g; s/^/   /; s/,$/,/'
    echo "};"
  done
  echo
  echo "inline constexpr jpegsample jpegsamples[] = {"
  for sample in "${samples[@]}"; do
    read -r name decodes _ <<<"$sample"
    echo "    {\"$name\", ${name}jpg, $decodes},"
  done
  echo "};"
} >jpegsamples.h
