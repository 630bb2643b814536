#!/bin/bash
# Makes Kelmora's pictures: about.jpg, logo-small.jpg, 3dfx-mark.jpg, kelmora.png and kelmora.ico, and the desktop
# icons in icons/: the same drawing at 48, 64, 128 and 256 pixels and as kelmora.svg.
set -euo pipefail

# ImageMagick 6 under its own name: a `convert` earlier on PATH may be another program.
magick=/usr/bin/convert-im6.q16
[ -x "$magick" ] || { echo "make-pictures.sh: $magick not found (apt-get install imagemagick)" >&2; exit 1; }
convert() { "$magick" "$@"; }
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

# Desktop icons: the 32-pixel drawing again at each size, smooth and in full colour, as they are not held to 16
# colours.
mkdir -p icons
# A length of the 32-pixel drawing at $size pixels.
scale() { awk -v v="$1" -v k="$size" 'BEGIN { printf "%g", v * k / 32 }'; }
# A point of the 32-pixel drawing at $size pixels; ImageMagick puts pixel centres on whole numbers.
at() { awk -v x="$1" -v y="$2" -v k="$size" 'BEGIN { printf "%g,%g", (x + 0.5) * k / 32 - 0.5, (y + 0.5) * k / 32 - 0.5 }'; }
for size in 48 64 128 256; do
  convert -size "${size}x${size}" xc:none -fill '#101828' -stroke "$glow" -strokewidth "$(scale 2)" \
    -draw "circle $(at 15.5 15.5) $(at 15.5 1.6)" \
    -stroke none -fill "$glow" -draw "roundrectangle $(at -0.5 16.5) $(at 31.5 25.5) $(scale 2),$(scale 2)" \
    -font "$icon_font" -gravity north \
    -fill white -pointsize "$(scale 10)" -annotate "+0+$(scale 6)" 3Dfx \
    -fill '#101828' -pointsize "$(scale 7)" -annotate "+0+$(scale 17)" Kelmora \
    -depth 8 -define png:exclude-chunks=date,time "icons/kelmora-$size.png"
done

cat >icons/kelmora.svg <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
  <circle cx="16" cy="16" r="13.9" fill="#101828" stroke="$glow" stroke-width="2"/>
  <rect x="0" y="17" width="32" height="9" rx="2" fill="$glow"/>
  <g font-family="DejaVu Sans Condensed, DejaVu Sans, sans-serif" font-weight="bold" font-stretch="condensed"
     text-anchor="middle">
    <text x="16" y="15.1" font-size="10" fill="#ffffff">3Dfx</text>
    <text x="16" y="23.7" font-size="7" fill="#101828">Kelmora</text>
  </g>
</svg>
EOF
