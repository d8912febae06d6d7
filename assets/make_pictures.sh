#!/usr/bin/env bash
# Draws the program's pictures and its icon into this folder:
#
#   logo.bmp      440 x 88   splash logo: the product name in graffiti lettering
#                            on a pale blue ground, the author's name small at
#                            the lower right
#   swirl.bmp     440 x 88   the splash's second picture: a blue and white swirl,
#                            the author's name small at the lower right
#   gradient.bmp  890 x 480  window background: light grey at the top to bright
#                            blue at the bottom
#   quillet.ico   32 x 32 and 16 x 16 window icon
#
# The bitmaps are 24-bit uncompressed Windows BMPs without alpha and the icon a
# plain .ico, so that LoadImage and LoadIcon read them straight from the
# program's resources (pictures.rc). The generated files are committed: a build
# needs none of the tools below. Run `bash assets/make_pictures.sh` to redraw
# them; the output is the same on every run.
#
# Needs (Debian packages): imagemagick, fontconfig, fonts-leckerli-one,
# fonts-liberation.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

need_tool() {
  command -v "$1" >/dev/null 2>&1 || {
    echo "make_pictures.sh: '$1' not found (Debian package: $2)" >&2
    exit 1
  }
}
need_tool convert imagemagick
need_tool fc-list fontconfig

# Prints the file of an installed font, chosen by family and style.
font_file() {
  local family=$1 style=$2 package=$3 file
  file=$(fc-list ":family=${family}:style=${style}" file | head -n 1)
  file=${file%%:*}
  if [[ -z $file || ! -f $file ]]; then
    echo "make_pictures.sh: font '${family} ${style}' not found (Debian package: ${package})" >&2
    exit 1
  fi
  printf '%s\n' "$file"
}

display_font=$(font_file "Leckerli One" "Regular" fonts-leckerli-one)
signature_font=$(font_file "Liberation Sans" "Bold Italic" fonts-liberation)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every random step of ImageMagick starts from this seed, so runs agree.
seed=1998

# Writes a finished picture as a 24-bit uncompressed BMP without alpha.
write_bmp() {
  convert "$1" -alpha off -type TrueColor -compress None "BMP3:$2"
}

# --- Logo -------------------------------------------------------------------

W=440 H=88
name="Quillet Vuvod"
name_size=56
name_shift=-12-6   # offset of the name from the centre

# Mask of the lettering, grown by a stroke of the given width.
name_mask() {
  convert -size ${W}x${H} xc:black -font "$display_font" -pointsize $name_size \
    -gravity center -fill white -stroke white -strokewidth "$1" \
    -annotate ${name_shift} "$name" "$2"
}
name_mask 0.01 "$work/core.png"
name_mask 6 "$work/inner.png"
name_mask 13 "$work/outer.png"

# Pale blue wall with a faint spray texture.
convert -size ${W}x${H} gradient:'#e4f1ff-#bcdcff' \
  \( -size ${W}x${H} xc:gray50 -seed $seed +noise Gaussian -colorspace gray \
     -blur 0x0.6 \) -compose SoftLight -composite "$work/wall.png"

# A soft white glow sprayed behind the lettering.
convert "$work/outer.png" -morphology Dilate Disk:7 -blur 0x8 \
  -level 0,70% "$work/glow.png"

# The fill: a chrome-like split, light cyan on the upper half of the letters
# and a deeper blue below, each half shaded top to bottom.
convert -size ${W}x42 gradient:'#d6f7ff-#5cc2ff' \
  -size ${W}x$((H - 42)) gradient:'#2f7bff-#0b2fa8' -append "$work/fill.png"

# Shine on the upper half of each letter.
convert "$work/core.png" \
  \( -size ${W}x${H} gradient:white-black -level 38%,48% \) \
  -compose Multiply -composite -morphology Erode Disk:1.5 -blur 0x0.7 \
  -evaluate Multiply 0.55 "$work/shine.png"

# The lettering in layers, bottom to top: glow, drop shadow, dark outline,
# white inner outline, the fill and the shine.
convert "$work/wall.png" \
  \( -size ${W}x${H} xc:white "$work/glow.png" -alpha off -compose CopyOpacity -composite \) \
  -compose Over -composite \
  \( -size ${W}x${H} xc:'#0a1450' \( "$work/outer.png" -roll +3+3 -blur 0x2 -evaluate Multiply 0.6 \) \
     -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
  \( -size ${W}x${H} xc:'#0b1a66' "$work/outer.png" -alpha off -compose CopyOpacity -composite \) \
  -compose Over -composite \
  \( -size ${W}x${H} xc:white "$work/inner.png" -alpha off -compose CopyOpacity -composite \) \
  -compose Over -composite \
  \( "$work/fill.png" "$work/core.png" -alpha off -compose CopyOpacity -composite \) \
  -compose Over -composite \
  \( -size ${W}x${H} xc:white "$work/shine.png" -alpha off -compose CopyOpacity -composite \) \
  -compose Over -composite \
  "$work/letters.png"

# Four-pointed sparkles, the spray painter's highlights: centre x, centre y,
# radius.
sparkle() {
  local x=$1 y=$2 r=$3 s
  s=$(( (r + 3) / 4 ))
  printf 'polygon %d,%d %d,%d %d,%d %d,%d %d,%d %d,%d %d,%d %d,%d ' \
    $x $((y - r)) $((x + s)) $((y - s)) $((x + r)) $y $((x + s)) $((y + s)) \
    $x $((y + r)) $((x - s)) $((y + s)) $((x - r)) $y $((x - s)) $((y - s))
}
sparkles="$(sparkle 30 21 12) $(sparkle 393 13 10) $(sparkle 252 66 6)"
convert "$work/letters.png" \
  \( -size ${W}x${H} xc:none -fill white -draw "$sparkles" -blur 0x3 \) \
  -compose Over -composite \
  -fill white -stroke '#0b1a66' -strokewidth 1.2 -draw "$sparkles" \
  "$work/logo_art.png"

# The author's name, small at the lower right: input, text colour, colour of
# the one-pixel shadow below and to the right, output.
signature() {
  convert "$1" -font "$signature_font" -pointsize 12 -gravity southeast \
    -fill "$3" -annotate +7+4 "Tarsk" \
    -fill "$2" -annotate +8+5 "Tarsk" "$4"
}
signature "$work/logo_art.png" '#0b1a66' white "$work/logo.png"
write_bmp "$work/logo.png" "$here/logo.bmp"

# --- Swirl ------------------------------------------------------------------

# Six arms around the centre, twisted into a spiral on a square larger than the
# strip so that the twist reaches its ends, then the middle band is cut out.
S=600
convert -size ${S}x${S} xc: \
  -fx "0.5 + 0.5 * sin(6 * atan2(j - $((S / 2)), i - $((S / 2))))" \
  -swirl 600 -gravity center -crop ${W}x${H}+0+0 +repage \
  \( -size 1x256 gradient:'white-#3f8cff' -size 1x256 gradient:'#3f8cff-#081f80' -append \) \
  -clut \
  \( -size ${W}x${H} xc:none -fill white -draw "circle $((W / 2)),$((H / 2)) $((W / 2)),$((H / 2 + 6))" \
     -blur 0x4 \) -compose Over -composite \
  "$work/swirl_art.png"

# A dark tag under the author's name keeps it readable on the stripes.
convert "$work/swirl_art.png" \
  \( -size ${W}x${H} xc:none -fill '#081f80c0' \
     -draw "roundrectangle $((W - 50)),$((H - 22)) $((W - 3)),$((H - 4)) 8,8" -blur 0x0.6 \) \
  -compose Over -composite "$work/swirl_tagged.png"
signature "$work/swirl_tagged.png" white '#000833' "$work/swirl.png"
write_bmp "$work/swirl.png" "$here/swirl.bmp"

# --- Window background --------------------------------------------------------

convert -size 890x480 gradient:'#c0c0c0-#0000ff' "$work/gradient.png"
write_bmp "$work/gradient.png" "$here/gradient.bmp"

# --- Icon ---------------------------------------------------------------------

# Drawn once at 256 x 256 and scaled down to each size of the icon: a slanted
# white Q on a glossy blue tile.
icon_font=$(font_file "DejaVu Sans" "Bold Oblique" fonts-dejavu-core)
tile="roundrectangle 6,6 249,249 52,52"
convert -size 256x256 gradient:'#8fd8ff-#0a36c0' \
  \( -size 256x256 xc:black -fill white -draw "$tile" \) \
  -alpha off -compose CopyOpacity -composite \
  \( -size 256x256 xc:none -fill '#ffffff50' -draw "ellipse 128,20 150,100 0,360" \
     \( -size 256x256 xc:black -fill white -draw "$tile" \) \
     -compose DstIn -composite \) -compose Over -composite \
  -fill none -stroke '#0b1a66' -strokewidth 12 -draw "$tile" \
  -font "$icon_font" -pointsize 220 -gravity center \
  -fill '#0b1a66' -stroke '#0b1a66' -strokewidth 24 -annotate +0-6 Q \
  -fill white -stroke none -annotate +0-6 Q \
  "$work/icon256.png"
for size in 32 16; do
  convert "$work/icon256.png" -filter Lanczos -resize ${size}x${size} \
    "$work/icon$size.png"
done
convert "$work/icon32.png" "$work/icon16.png" "$here/quillet.ico"
