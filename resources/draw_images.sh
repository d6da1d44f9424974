#!/bin/sh
# Draws the program's own pictures (splash logo and the three XPM icons) with ImageMagick.
# Run it from anywhere; it rewrites the files next to itself. The outputs are committed.
set -eu
IM=/usr/bin/convert   # Debian's ImageMagick 6; a different `convert` may come first on PATH
cd "$(dirname "$0")"
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
FONT_R=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
FONT_S=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# The XPM files are written by write_xpm.py (exact palette size, const arrays for C++).
xpm() {  # xpm <source png> <colours> <name> [grain]
    # A fine grain first, so that the small icons have enough distinct shades for their
    # palette size.
    $IM "$1" -channel A -threshold 50% +channel -channel RGB -attenuate "${4:-0}" \
        +noise Uniform +channel "$TMP/$3_grain.png"
    $IM "$TMP/$3_grain.png" -dither FloydSteinberg -colors "$2" "$TMP/$3_quant.png"
    $IM "$TMP/$3_grain.png" -depth 8 rgba:"$TMP/$3_grain.rgba"
    $IM "$TMP/$3_quant.png" -depth 8 rgba:"$TMP/$3_quant.rgba"
    size=$($IM "$1" -format '%w %h' info:)
    # shellcheck disable=SC2086
    python3 write_xpm.py $size "$TMP/$3_grain.rgba" "$TMP/$3_quant.rgba" "$2" "$3" "$3.xpm"
    echo "$3.xpm: $($IM "$3.xpm" -format '%wx%h %k colours' info:)"
}

# --- Splash and about logo: 420 x 275 baseline JFIF, three components -------------------
$IM -size 420x275 gradient:'#0b1f3a-#1d6f8c' \
    \( -size 420x275 xc:none -stroke '#7fd3ff80' -strokewidth 1 -fill none \
       -draw "ellipse 340,175 70,70 0,360" \
       -draw "ellipse 340,175 70,24 0,360" -draw "ellipse 340,175 70,48 0,360" \
       -draw "ellipse 340,175 24,70 0,360" -draw "ellipse 340,175 48,70 0,360" \
       -draw "line 270,175 410,175" -draw "line 340,105 340,245" \
       -stroke '#ffd86b90' \
       -draw "polygon 60,200 120,160 180,200 120,240" \
       -draw "line 60,200 60,150" -draw "line 120,160 120,110" -draw "line 180,200 180,150" \
       -draw "line 120,240 120,190" \
       -draw "polygon 60,150 120,110 180,150 120,190" \
       -stroke '#ffffff40' \
       -draw "path 'M 10,260 C 100,200 200,280 300,230 S 380,200 410,250'" \
       -draw "path 'M 10,245 C 110,185 210,265 310,215 S 390,185 410,235'" \
       -draw "path 'M 10,230 C 120,170 220,250 320,200 S 400,170 410,220'" \
    \) -composite \
    -font "$FONT" -pointsize 58 -fill '#00000080' -annotate +26+96 'ZORVShape' \
    -fill '#ffffff' -annotate +22+92 'ZORVShape' \
    -font "$FONT_R" -pointsize 17 -fill '#cfe8ff' -annotate +26+124 '3D scene and surface editor' \
    -font "$FONT_S" -pointsize 15 -fill '#ffd86b' -annotate +26+148 'v1.41r' \
    -attenuate 0.3 +noise Gaussian \
    -strip -type TrueColor -interlace None -sampling-factor 2x2 -quality 93 \
    jpg:zorvshapelogo.jpg
echo "zorvshapelogo.jpg: $($IM zorvshapelogo.jpg -format '%wx%h %[colorspace] %[jpeg:sampling-factor] q%Q' info:) $(wc -c <zorvshapelogo.jpg) bytes"

# --- appico: 120 x 120, a drawing sheet with large characters, a set square and a pencil --
$IM -size 480x480 xc:none \
    \( -size 300x400 gradient:'#ffffff-#dfe6ee' \) -geometry +60+30 -composite \
    -fill none -stroke '#8aa0b8' -strokewidth 6 -draw "rectangle 60,30 360,430" \
    -stroke '#c9d6e4' -strokewidth 2 \
    -draw "line 80,90 340,90" -draw "line 80,150 340,150" -draw "line 80,210 340,210" \
    -draw "line 80,270 340,270" -draw "line 80,330 340,330" -draw "line 80,390 340,390" \
    -stroke none -font "$FONT_S" -pointsize 190 -fill '#1b4f9c' -annotate +78+240 'Ab' \
    -stroke '#2a6b2a' -strokewidth 8 -fill '#5fc45f90' \
    -draw "polygon 120,440 120,250 310,440" \
    -fill none -draw "polygon 160,405 160,345 220,405" \
    -stroke '#5a3a10' -strokewidth 4 -fill '#f5c43a' \
    -draw "polygon 300,460 260,420 430,250 470,290" \
    -fill '#f0d2a0' -draw "polygon 300,460 260,420 240,480" \
    -fill '#303030' -draw "polygon 250,470 247,455 262,468" \
    -fill '#e07070' -draw "polygon 430,250 470,290 478,282 438,242" \
    -resize 120x120 "$TMP/appico.png"
xpm "$TMP/appico.png" 256 appico 0.3

# --- aboutico: 24 x 24, a yellow figure beside a blue speech bubble ------------------------
$IM -size 192x192 xc:black -fill white -draw "roundrectangle 76,8 186,88 22,22" \
    -draw "polygon 100,80 130,80 90,116" "$TMP/bubble_mask.png"
$IM -size 192x192 radial-gradient:'#a8d8ff-#1a55c0' "$TMP/bubble_mask.png" -alpha off \
    -compose CopyOpacity -composite "$TMP/bubble.png"
$IM -size 192x192 xc:black -fill white -draw "circle 48,76 48,50" \
    -draw "roundrectangle 12,112 84,190 28,28" "$TMP/figure_mask.png"
$IM -size 192x192 radial-gradient:'#fff8b0-#d09000' "$TMP/figure_mask.png" -alpha off \
    -compose CopyOpacity -composite "$TMP/figure.png"
$IM -size 192x192 xc:none "$TMP/bubble.png" -composite "$TMP/figure.png" -composite \
    -fill none -stroke '#0d2f70' -strokewidth 5 -draw "roundrectangle 78,10 184,86 20,20" \
    -stroke none -fill '#ffffff' -draw "circle 104,48 113,48" -draw "circle 131,48 140,48" \
    -draw "circle 158,48 167,48" \
    -fill none -stroke '#7a5200' -strokewidth 5 -draw "circle 48,76 48,52" \
    -draw "roundrectangle 14,114 82,188 26,26" \
    -resize 24x24 "$TMP/aboutico.png"
xpm "$TMP/aboutico.png" 190 aboutico 0.6

# --- colorico: 24 x 24, a colour wheel on a sheet ------------------------------------------
$IM -size 160x160 xc:none \
    \( -size 132x150 gradient:'#ffffff-#d8dde4' \) -geometry +14+5 -composite \
    -fill none -stroke '#7a8796' -strokewidth 5 -draw "rectangle 14,5 146,155" \
    \( -size 120x120 xc:red -colorspace HSB \
       \( -size 120x120 radial-gradient:white-black \) -compose CopyGreen -composite \
       -channel R -fx 'atan2(j-60,i-60)/(2*pi)+0.5' +channel -channel B -evaluate set 100% \
       +channel -colorspace sRGB \
       \( -size 120x120 xc:black -fill white -draw "circle 60,60 60,4" \) -alpha off \
       -compose CopyOpacity -composite \) -geometry +20+20 -compose Over -composite \
    -fill none -stroke '#404850' -strokewidth 3 -draw "circle 80,80 80,24" \
    -resize 24x24 "$TMP/colorico.png"
xpm "$TMP/colorico.png" 211 colorico 0.6
