#!/bin/bash
# Makes Kelmora's pictures: about.jpg, logo-small.jpg, 3dfx-mark.jpg, kelmora.png and kelmora.ico.
set -euo pipefail

command -v convert >/dev/null || { echo "make-pictures.sh: ImageMagick 'convert' not found (apt-get install imagemagick)" >&2; exit 1; }
cd "$(dirname "$0")"

fonts=/usr/share/fonts/truetype
logo_font=$fonts/liberation/LiberationSans-BoldItalic.ttf
tagline_font=$fonts/liberation/LiberationSans-Italic.ttf
mark_font=$fonts/dejavu/DejaVuSans-Bold.ttf
icon_font=$fonts/dejavu/DejaVuSansCondensed-Bold.ttf
glow='#ff8a20'
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Word mark on a 400x120 black band: orange glow, light rim, chrome fill with a dark horizon line.
convert -size 400x120 xc:black -font "$logo_font" -pointsize 84 -fill white -gravity center \
  -annotate +0+0 Kelmora "$tmp/mask.png"
convert -size 400x120 xc:black \
  \( "$tmp/mask.png" -morphology Dilate Disk:3 -blur 0x9 -level 0,70% -background "$glow" -alpha shape \) -composite \
  \( "$tmp/mask.png" -morphology Dilate Disk:1.5 -blur 0x0.6 -background '#dfe8ff' -alpha shape \) -composite \
  \( \( -size 400x59 gradient:'#ffffff-#7d90b4' \) \( -size 400x61 gradient:'#1a2850-#bcd6ff' \) -append \
     "$tmp/mask.png" -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
  "$tmp/band.png"

# About box: word mark, a fading orange rule and the tagline; everything below y=195 stays black.
convert -size 400x300 xc:black "$tmp/band.png" -geometry +0+40 -composite \
  \( -size 2x150 gradient:black-"$glow" -rotate -90 \) -geometry +50+160 -composite \
  \( -size 2x150 gradient:black-"$glow" -rotate 90 \) -geometry +200+160 -composite \
  -font "$tagline_font" -pointsize 17 -fill '#a8b8d8' -gravity north -annotate +0+170 'for 3Dfx Voodoo Graphics' \
  -quality 92 about.jpg

convert "$tmp/band.png" -gravity center -background black -extent 380x165 -resize '120x52!' -unsharp 0x0.6 \
  -quality 92 logo-small.jpg

convert -size 120x72 xc:white -font "$mark_font" -pointsize 34 -fill black -gravity center \
  -annotate +0+0 3Dfx -quality 92 3dfx-mark.jpg

# Icon: dark disc in an orange ring, "3Dfx" in the middle, an orange band with "Kelmora" across it.
convert -size 32x32 xc:none -fill '#101828' -stroke "$glow" -strokewidth 2 -draw 'circle 15.5,15.5 15.5,1.6' \
  -stroke none -fill "$glow" -draw 'roundrectangle 0,17 31,25 2,2' -font "$icon_font" -gravity north \
  -fill white -pointsize 10 -annotate +0+6 3Dfx \
  -fill '#101828' -pointsize 7 -annotate +0+17 Kelmora \
  -channel A -threshold 50% +channel -colors 16 -depth 8 -define png:exclude-chunks=date,time kelmora.png
convert kelmora.png -colors 16 kelmora.ico
