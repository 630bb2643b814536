#!/bin/bash
# Makes Kelmora's pictures: about.jpg, logo-small.jpg, 3dfx-mark.jpg, kelmora.png and kelmora.ico, the same four
# pictures drawn at twice their size for a 200% screen (about@2x.jpg and so on), and the desktop icons in icons/: the
# same drawing at 48, 64, 128 and 256 pixels and as kelmora.svg.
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

# A length of the drawing at scale $k: 1 for the pictures, 2 for their @2x versions, which Qt picks on a screen
# that draws at twice the size.
times() { awk -v v="$1" -v k="$k" 'BEGIN { printf "%g", v * k }'; }
# A width x height at scale $k.
box() { echo "$(times "$1")x$(times "$2")"; }

for k in 1 2; do
  at2x=$([ "$k" = 2 ] && echo @2x || true)

  # Word mark on a 400x120 black band: orange glow, light rim, chrome fill with a dark horizon line.
  convert -size "$(box 400 120)" xc:black -font "$logo_font" -pointsize "$(times 84)" -fill white -gravity center \
    -annotate +0+0 Kelmora "$tmp/mask.png"
  convert -size "$(box 400 120)" xc:black \
    \( "$tmp/mask.png" -morphology Dilate "Disk:$(times 3)" -blur "0x$(times 9)" -level 0,70% -background "$glow" \
       -alpha shape \) -composite \
    \( "$tmp/mask.png" -morphology Dilate "Disk:$(times 1.5)" -blur "0x$(times 0.6)" -background '#dfe8ff' -alpha shape \) \
    -composite \
    \( \( -size "$(box 400 59)" gradient:'#ffffff-#7d90b4' \) \( -size "$(box 400 61)" gradient:'#1a2850-#bcd6ff' \) -append \
       "$tmp/mask.png" -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
    "$tmp/band.png"

  # About box: word mark, a fading orange rule and the tagline; everything below y=195 stays black.
  convert -size "$(box 400 300)" xc:black "$tmp/band.png" -geometry "+0+$(times 40)" -composite \
    \( -size "$(box 2 150)" gradient:black-"$glow" -rotate -90 \) -geometry "+$(times 50)+$(times 160)" -composite \
    \( -size "$(box 2 150)" gradient:black-"$glow" -rotate 90 \) -geometry "+$(times 200)+$(times 160)" -composite \
    -font "$tagline_font" -pointsize "$(times 17)" -fill '#a8b8d8' -gravity north \
    -annotate "+0+$(times 170)" 'for 3Dfx Voodoo Graphics' -quality 92 "about$at2x.jpg"

  convert "$tmp/band.png" -gravity center -background black -extent "$(box 380 165)" -resize "$(box 120 52)!" \
    -unsharp "0x$(times 0.6)" -quality 92 "logo-small$at2x.jpg"

  convert -size "$(box 120 72)" xc:white -font "$mark_font" -pointsize "$(times 34)" -fill black -gravity center \
    -annotate +0+0 3Dfx -quality 92 "3dfx-mark$at2x.jpg"
done

# Icon: dark disc in an orange ring, "3Dfx" in the middle, an orange band with "Kelmora" across it.
convert -size 32x32 xc:none -fill '#101828' -stroke "$glow" -strokewidth 2 -draw 'circle 15.5,15.5 15.5,1.6' \
  -stroke none -fill "$glow" -draw 'roundrectangle 0,17 31,25 2,2' -font "$icon_font" -gravity north \
  -fill white -pointsize 10 -annotate +0+6 3Dfx \
  -fill '#101828' -pointsize 7 -annotate +0+17 Kelmora \
  -channel A -threshold 50% +channel -colors 16 -depth 8 -define png:exclude-chunks=date,time kelmora.png
convert kelmora.png -colors 16 kelmora.ico

# The 32-pixel drawing again at $size pixels, smooth and in full colour unless told otherwise, into $1.
mkdir -p icons
# A length of the 32-pixel drawing at $size pixels.
scale() { awk -v v="$1" -v k="$size" 'BEGIN { printf "%g", v * k / 32 }'; }
# A point of the 32-pixel drawing at $size pixels; ImageMagick puts pixel centres on whole numbers.
at() { awk -v x="$1" -v y="$2" -v k="$size" 'BEGIN { printf "%g,%g", (x + 0.5) * k / 32 - 0.5, (y + 0.5) * k / 32 - 0.5 }'; }
drawicon() {
  local out=$1
  shift
  convert -size "${size}x${size}" xc:none -fill '#101828' -stroke "$glow" -strokewidth "$(scale 2)" \
    -draw "circle $(at 15.5 15.5) $(at 15.5 1.6)" \
    -stroke none -fill "$glow" -draw "roundrectangle $(at -0.5 16.5) $(at 31.5 25.5) $(scale 2),$(scale 2)" \
    -font "$icon_font" -gravity north \
    -fill white -pointsize "$(scale 10)" -annotate "+0+$(scale 6)" 3Dfx \
    -fill '#101828' -pointsize "$(scale 7)" -annotate "+0+$(scale 17)" Kelmora \
    "$@" -depth 8 -define png:exclude-chunks=date,time "$out"
}
# The program's own icon at twice its size, held to its 16 colours and hard edge.
size=64
drawicon kelmora@2x.png -channel A -threshold 50% +channel -colors 16
# Desktop icons, as they are not held to 16 colours.
for size in 48 64 128 256; do
  drawicon "icons/kelmora-$size.png"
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
