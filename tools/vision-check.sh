#!/bin/sh
# vision-check.sh IN.png OUTDIR: how a screenshot reads without colour. Writes, next to each
# other in OUTDIR, the picture in grey scale and as seen with the three common colour-vision
# deficiencies (protanopia, deuteranopia, tritanopia), and a sheet of the four for viewing at
# once. Hazards should still read by shape and motion in every one of them.
#
# The deficiencies are the full-severity matrices of Machado, Oliveira and Fernandes (2009),
# applied to the picture's colours as they are (a screenshot is close enough for this check).
# Needs ImageMagick (apt-get install imagemagick).
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 IN.png OUTDIR" >&2
    exit 2
fi
in=$1
out=$2
if [ ! -r "$in" ]; then
    echo "$0: cannot read $in" >&2
    exit 1
fi
if command -v magick >/dev/null 2>&1; then
    im="magick"
elif command -v convert >/dev/null 2>&1; then
    im="convert"
else
    echo "$0: ImageMagick is not installed (apt-get install imagemagick)" >&2
    exit 1
fi
mkdir -p "$out"
name=$(basename "$in" .png)

"$im" "$in" -colorspace Gray "$out/$name-grey.png"
"$im" "$in" -color-matrix '3x3:
    0.152286 1.052583 -0.204868
    0.114503 0.786281  0.099216
   -0.003882 -0.048116 1.051998' "$out/$name-protanopia.png"
"$im" "$in" -color-matrix '3x3:
    0.367322 0.860646 -0.227968
    0.280085 0.672501  0.047413
   -0.011820 0.042940  0.968881' "$out/$name-deuteranopia.png"
"$im" "$in" -color-matrix '3x3:
    1.255528 -0.076749 -0.178779
   -0.078411  0.930809  0.147602
    0.004733  0.691367  0.303900' "$out/$name-tritanopia.png"
# Grey and protanopia over deuteranopia and tritanopia, at half size.
"$im" \( "$out/$name-grey.png" "$out/$name-protanopia.png" +append \) \
    \( "$out/$name-deuteranopia.png" "$out/$name-tritanopia.png" +append \) -append \
    -resize 50% "$out/$name-sheet.png"
echo "$out/$name-sheet.png"
