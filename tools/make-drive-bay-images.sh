#!/bin/sh
# Draws the drive-bay pictures the interface shows beside each drive: a bay front with its
# label, 160x48 pixels, into images/drives (the drive and disk lists) and images/drives/enc
# (the hardware settings and the drive information, told apart by their amber accent).
# The pictures are committed; run this again after changing a label or the look:
#   tools/make-drive-bay-images.sh
# Needs ImageMagick's convert and the DejaVu fonts.
set -eu

out="$(cd "$(dirname "$0")/.." && pwd)/images/drives"
mkdir -p "$out/enc"

# draw <file> <accent colour> <label text>
draw() {
    file=$1 accent=$2 label=$3
    text='#e8ecf0' led='#7fd36a'
    # No time stamps in the file, so that drawing again gives the same bytes.
    convert -size 160x48 xc:none \
        -fill '#1e2228' -stroke '#4a5058' -strokewidth 2 -draw 'roundrectangle 1,1 158,46 6,6' \
        -stroke none -fill "$accent" -draw 'rectangle 8,8 12,39' \
        -fill '#2a2f36' -stroke '#3a4048' -strokewidth 1 -draw 'roundrectangle 18,8 152,39 3,3' \
        -stroke none -fill "$led" -draw 'circle 144,14 146,14' \
        -font DejaVu-Sans-Bold -pointsize 15 -fill "$text" -gravity center -annotate +6+1 "$label" \
        -depth 8 -strip -define png:exclude-chunks=date,time "$file"
}

# name and label of every picture; the name is the one the interface asks for.
pictures() {
    cat <<'LIST'
sata6g_a SATA 6G A
sata6g_b SATA 6G B
sata3g_a SATA 3G A
sata3g_b SATA 3G B
esata3g eSATA 3G
usb3_a USB3 A
usb3_b USB3 B
sxs_left SxS LEFT
sxs_right SxS RIGHT
p2_left P2 LEFT
p2_right P2 RIGHT
cf_left CF LEFT
cf_right CF RIGHT
raid RAID
l1 L1
r1 R1
l2 L2
r2 R2
LIST
    for bay in 1 2 3 4 5 6 7 8; do
        echo "$bay $bay"
    done
    for net in 1 2 3 4 5 6 7 8 9 10 11; do
        echo "network_$net NET $net"
    done
}

blue='#2f9bd6' amber='#e0a030'
pictures | while read -r name label; do
    draw "$out/$name.png" "$blue" "$label"
    draw "$out/enc/$name.png" "$amber" "$label"
done
# A drive in no numbered bay of the chassis (a local disk, a folder bound to a letter): a plain
# drive front, since the lists show only drives that are there.
draw "$out/no_drive.png" "$blue" 'DISK'
draw "$out/enc/no_drive.png" "$amber" 'DISK'
