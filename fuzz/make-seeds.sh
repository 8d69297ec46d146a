#!/usr/bin/env bash
# Makes the seed corpora of the fuzz targets in <folder>/<target>/: the small text seeds kept in
# fuzz/seeds, the test suites' own sample files, and binary seeds made here with ffmpeg (ProRes
# frames, WAV and DPX files), so that no binary seed is kept in the repository.
set -euo pipefail
out=${1:?usage: make-seeds.sh <folder>}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
mkdir -p "$out"
out=$(cd "$out" && pwd)
ff() { ffmpeg -nostdin -v error -y "$@"; }

for dir in "$here"/seeds/*/; do
  mkdir -p "$out/$(basename "$dir")"
  cp "$dir"* "$out/$(basename "$dir")/"
done
cp "$root"/tests/utils/data/*.edl "$out/edit_list_edl/"
cp "$root"/tests/settings/data/legacy_project.xml "$out/settings_xml/"

# ProRes: each profile, progressive and interlaced, odd sizes with a partial macroblock, and
# 4:4:4 with alpha; the frames are taken out of the movie as they are.
mkdir -p "$out/prores_decode"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prores() { # <name> <profile> <size> <pixel format> [extra options...]
  local name=$1 profile=$2 size=$3 format=$4
  shift 4
  ff -f lavfi -i "testsrc2=s=$size:r=25" -frames:v 1 -pix_fmt "$format" "$@" \
    -c:v prores_ks -profile:v "$profile" "$work/$name.mov"
  ff -i "$work/$name.mov" -c:v copy -f image2 "$out/prores_decode/$name.bin"
}
prores proxy 0 32x16 yuv422p10le
prores lt_odd 1 17x9 yuv422p10le
prores hq_tff 3 48x32 yuv422p10le -vf setfield=tff -flags +ildct
prores 4444_alpha 4 16x16 yuva444p10le
# With the byte that chooses a destination with alpha, alpha decoded: 8-bit alpha into "y408",
# 16-bit alpha of a 4444 XQ frame into "y416".
prores 4444_alpha8 4 24x16 yuva444p10le -alpha_bits 8
printf '\x8a' >>"$out/prores_decode/4444_alpha8.bin"
prores 4444xq_alpha16 5 24x16 yuva444p10le
printf '\x8d' >>"$out/prores_decode/4444xq_alpha16.bin"

# DNx: one frame for each decoder of the target, after the byte that chooses that decoder.
mkdir -p "$out/dnx_decode"
dnx() { # <name> <choice byte> <size> <pixel format> <encoder options...>
  local name=$1 choice=$2 size=$3 format=$4
  shift 4
  { printf "\\x$choice"; ff -f lavfi -i "testsrc2=s=$size:r=25" -frames:v 1 -pix_fmt "$format" \
      -c:v dnxhd "$@" -f dnxhd -; } >"$out/dnx_decode/$name.bin"
}
dnx 1252 00 1280x720 yuv422p -b:v 60M
dnx 1250 01 1280x720 yuv422p10le -b:v 90M
dnx dnxhr_lb 02 256x128 yuv422p -profile:v dnxhr_lb
dnx dnxhr_444 03 256x128 gbrp10le -profile:v dnxhr_444

# MPEG-2: long GOP 4:2:0 progressive, 4:2:2 interlaced with B pictures, intra-only 4:2:2 (for
# the intra decoder, choice bit 0), each after its choice byte.
mkdir -p "$out/mpeg2_decode"
mpeg2() { # <name> <choice byte> <size> <pixel format> <encoder options...>
  local name=$1 choice=$2 size=$3 format=$4
  shift 4
  { printf "\\x$choice"; ff -f lavfi -i "testsrc2=s=$size:r=25" -frames:v 4 -pix_fmt "$format" \
      -c:v mpeg2video "$@" -f mpeg2video -; } >"$out/mpeg2_decode/$name.bin"
}
mpeg2 progressive_420 00 48x32 yuv420p -g 3 -bf 1 -b:v 1M
mpeg2 interlaced_422 02 48x32 yuv422p -g 4 -bf 2 -b:v 2M -flags +ildct+ilme -alternate_scan 1
mpeg2 intra_422 01 48x32 yuv422p -g 1 -intra_vlc 1 -non_linear_quant 1 -qmax 28 -dc 10
# Inspection: the same streams without the choice byte.
mkdir -p "$out/mpeg2_inspect"
for seed in "$out"/mpeg2_decode/*.bin; do
  tail -c +2 "$seed" >"$out/mpeg2_inspect/${seed##*/}"
done

# WAV: 48 kHz PCM of a few sizes (one longer than the reader's 64 KiB window), one RF64, and one
# with a chunk before its data.
mkdir -p "$out/wave_reader"
tone() { ff -f lavfi -i "sine=f=440:r=48000:d=$1" "${@:2}"; }
tone 0.01 -ac 2 -c:a pcm_s16le "$out/wave_reader/stereo16.wav"
tone 0.005 -ac 6 -c:a pcm_s24le "$out/wave_reader/six24.wav"
tone 0.25 -ac 2 -c:a pcm_s24le "$out/wave_reader/long24.wav"
tone 0.005 -ac 1 -c:a pcm_s32le -rf64 always "$out/wave_reader/rf64.wav"
tone 0.005 -ac 2 -c:a pcm_s16le -write_bext 1 -metadata title=seed "$out/wave_reader/bext.wav"

# DPX: big-endian ("SDPX") and little-endian headers, 8 and 10 bits.
mkdir -p "$out/dpx_reader"
still() { ff -f lavfi -i testsrc2=s=32x16 -frames:v 1 -pix_fmt "$1" "$out/dpx_reader/$2.dpx"; }
still rgb24 rgb24
still rgb48le rgb48le
still gbrp10be gbrp10

# MXF: OP1a with long-GOP MPEG-2 and PCM (body partition, VBE index in the footer), OP1a with
# intra frames (CBE index in the header), and OP-Atom PCM (clip-wrapped, llen 9).
mkdir -p "$out/mxf_structure"
mxf() { ff -f lavfi -i testsrc2=s=64x48:r=25 -f lavfi -i sine=r=48000 -t 0.2 -pix_fmt yuv422p "$@"; }
mxf -c:v mpeg2video -g 3 -bf 1 -c:a pcm_s24le -f mxf "$out/mxf_structure/op1a_long_gop.mxf"
mxf -c:v mpeg2video -g 1 -an -f mxf "$out/mxf_structure/op1a_intra.mxf"
ff -f lavfi -i sine=r=48000 -t 0.08 -ac 1 -c:a pcm_s24le -f mxf_opatom "$out/mxf_structure/opatom_pcm.mxf"

# MXF frame reader: OP1a long-GOP MPEG-2 422P at high level (the label it accepts) with PCM.
mkdir -p "$out/mxf_frame_reader"
mxf -c:v mpeg2video -g 3 -bf 1 -profile:v 0 -level:v 2 -c:a pcm_s24le -ac 1 -f mxf "$out/mxf_frame_reader/op1a_422p_hl.mxf"

# OP1a insert writer: DNxHR OP1a files of constant-size content packages (CBE index in the
# header), with one stereo sound element and with two mono ones.
mkdir -p "$out/op1a_insert"
insert_seed() { ff -f lavfi -i testsrc2=s=256x144:r=25 -f lavfi -i sine=r=48000 -t 0.12 -c:v dnxhd \
  -profile:v dnxhr_lb -pix_fmt yuv422p -c:a pcm_s24le -timecode 10:00:00:00 "$@"; }
insert_seed -ac 2 -f mxf "$out/op1a_insert/stereo.mxf"
insert_seed -filter_complex "[1:a]asplit[a][b]" -map 0:v -map "[a]" -map "[b]" -ac 1 -f mxf "$out/op1a_insert/mono.mxf"

# Burn-in font resources of one-pixel-wide glyphs in every size: a stream to be wrapped (first
# byte odd), the same as a whole compressed resource (first byte even), and one lacking size 40.
mkdir -p "$out/font_resource"
python3 - "$out/font_resource" <<'PY'
import struct, sys, zlib
def stream(sizes):
    data = struct.pack(">Q", len(sizes))
    for size in sizes:
        data += struct.pack(">IQ", size, 2) + bytes([65, 0]) + struct.pack(">II", 0, 1)
        data += bytes([32, 0]) + struct.pack(">II", size * 4, 1)
        block = bytes([255, 255, 255, 255]) * size + bytes(size * 4)
        data += struct.pack(">Q", len(block)) + block
    return data
every = stream(range(8, 73))
envelope = struct.pack(">I", len(every)) + zlib.compress(every)
for name, body in (("stream.bin", b"\x01" + every), ("resource.bin", b"\x00" + envelope),
                   ("no_size_40.bin", b"\x01" + stream([s for s in range(8, 73) if s != 40]))):
    open(sys.argv[1] + "/" + name, "wb").write(body)
PY

# MXF header metadata: the header partitions (pack, primer, sets and fill; the first 16 KiB) of
# files ffmpeg makes: OP1a DNxHR with PCM and timecode, D-10 with AES3 sound, OP-Atom picture.
mkdir -p "$out/mxf_header_metadata"
header_seed() { # <name> <ffmpeg arguments...>
  local name=$1
  shift
  ff "$@" "$work/$name.mxf"
  head -c 16384 "$work/$name.mxf" >"$out/mxf_header_metadata/$name.bin"
}
header_seed op1a_dnxhr -f lavfi -i testsrc2=s=256x144:r=25 -f lavfi -i sine=r=48000 -t 0.08 \
  -c:v dnxhd -profile:v dnxhr_lb -pix_fmt yuv422p -c:a pcm_s16le -timecode 10:00:00:00 -f mxf
header_seed d10 -f lavfi -i testsrc2=s=720x608:r=25 -f lavfi -i sine=r=48000 -t 0.04 -c:v mpeg2video \
  -pix_fmt yuv422p -intra_vlc 1 -non_linear_quant 1 -b:v 50M -minrate 50M -maxrate 50M -bufsize 2000000 \
  -rc_init_occupancy 2000000 -dc 10 -g 1 -flags +ildct+low_delay -ps 1 -qmax 3 -c:a pcm_s16le -f mxf_d10
header_seed opatom_dnxhr -f lavfi -i testsrc2=s=256x144:r=25 -t 0.08 -c:v dnxhd -profile:v dnxhr_lb \
  -pix_fmt yuv422p -f mxf_opatom

# H.264: frames of libx264 streams as Annex B access units (progressive with B-frames, interlaced
# 4:2:2, baseline) and the same frames in the length-prefixed form that a movie stores.
mkdir -p "$out/h264_frame_queries"
h264() { # <name> <options...>
  local name=$1
  shift
  ff -f lavfi -i testsrc2=s=64x48:r=25 -frames:v 4 "$@" -c:v libx264 -x264-params aud=1 -f h264 "$work/$name.h264"
  ff -i "$work/$name.h264" -c:v copy -f image2 "$out/h264_frame_queries/$name-%d.h264"
  ff -i "$work/$name.h264" -c:v copy -f mp4 "$work/$name.mp4"
  ff -i "$work/$name.mp4" -c:v copy -f image2 "$out/h264_frame_queries/$name-%d.avc"
}
h264 bframes -pix_fmt yuv420p -bf 2 -g 3
h264 interlaced -pix_fmt yuv422p -profile:v high422 -flags +ildct
h264 baseline -pix_fmt yuv420p -profile:v baseline

# CineForm: a sample as FFmpeg makes it, and one of the library's layout (header segments, a
# container, a metadata chunk with a GUID, band data).
mkdir -p "$out/cfhd_sample"
ff -f lavfi -i testsrc2=s=64x32:r=25 -frames:v 1 -pix_fmt yuv422p10le -c:v cfhd -f rawvideo \
  "$out/cfhd_sample/ffmpeg.bin"
{ for _ in 1 2 3 4 5 6 7 8; do printf '\x00\x1e\x00\x00'; done
  printf '\xde\x00\x00\x08\xbf\xfe\x00\x06GUID\x07\x00\x00\x10'
  printf '\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x04\x00\x00\x07'
} >"$out/cfhd_sample/layout.bin"

# Toolkit descriptions: the IMX files the program ships.
mkdir -p "$out/amt_description"
cp "$root"/src/sdk/amt/XML/IMX50_PAL_2A.XML "$root"/src/sdk/amt/XML/UNC_SD_NTSC_2A.XML "$out/amt_description/"

# Camera frames: records of a flag word, a timecode and a source selector. A record-run
# timecode with a Panasonic start pattern and RED flags at 25 fps, and frame pairs at 60 fps.
mkdir -p "$out/camera_frames"
camera_frame() { printf "\\x$1\\x00\\x00\\x00\\x0a\\x00\\x00\\x$2\\x00\\x00\\x00\\x00\\x$3"; }
{ printf '\x82'
  camera_frame 03 00 10; camera_frame 03 01 10; camera_frame 03 02 10; camera_frame 02 03 10
  camera_frame 08 04 13; camera_frame 08 04 13; camera_frame 00 04 12; camera_frame 01 04 10
} >"$out/camera_frames/rec_run_25.bin"
{ printf '\x0f'
  camera_frame 01 0f 00; camera_frame 01 0f 00; camera_frame 00 10 01; camera_frame 00 10 03
} >"$out/camera_frames/pairs_60.bin"

# Ancillary lines: after the choice bytes (pitch of 8 groups, capacity 4 KiB), v210 lines whose
# luma carries a caption packet (DID 61, SDID 01) on the first line and two packets, one cut at
# the line's end, on the third; the second seed interleaves fields and forces the caption line.
mkdir -p "$out/anc_lines"
python3 - "$out/anc_lines" <<'PY'
import struct, sys
def line(luma, groups=8):
    luma = (luma + [64] * (groups * 6))[:groups * 6]
    out = b""
    for g in range(groups):
        y = luma[6 * g:6 * g + 6]
        words = (512 | y[0] << 10 | 512 << 20, y[1] | 512 << 10 | y[2] << 20,
                 512 | y[3] << 10 | 512 << 20, y[4] | 512 << 10 | y[5] << 20)
        out += struct.pack("<4I", *words)
    return out
def packet(did, sdid, payload):
    return [0, 0x3FF, 0x3FF, did, sdid, len(payload)] + payload + [0x200]
caption = packet(0x61, 0x01, [0x96, 0x69, 0x10, 0x40, 0x00, 0x72, 0xF4])
lines = line(caption) + line([]) + line(packet(0x41, 0x05, [1, 2]) + packet(0x60, 0x60, list(range(40)))) + line([])
open(sys.argv[1] + "/caption.bin", "wb").write(bytes([7, 0, 255, 0]) + lines)
open(sys.argv[1] + "/fields.bin", "wb").write(bytes([7, 0x30, 255, 200]) + lines)
PY

# Still pictures: a PNG, a JPEG, a BMP and a GIF after their choice byte (each pixel format,
# with and without a raster's matrix); a text PPM is kept in fuzz/seeds.
still_picture() { # <name> <choice byte> <size> <ffmpeg options...>
  local name=$1 choice=$2 size=$3
  shift 3
  ff -f lavfi -i "testsrc2=s=$size" -frames:v 1 "$@" "$work/$name"
  { printf "\\x$choice"; cat "$work/$name"; } >"$out/still_picture/$name"
}
still_picture bars.png 00 16x8
still_picture bars.jpg 11 16x16 -pix_fmt yuvj420p
still_picture bars.bmp 32 10x6
still_picture bars.gif 01 8x8

# Simulated card file inputs: tiny clips with and without sound (at rates the card resamples)
# after the request byte (the memory layout, size, rate and channels it chooses).
mkdir -p "$out/file_signal_source"
clip() { # <name> <request byte> <ffmpeg options...>
  local name=$1 request=$2
  shift 2
  ff -f lavfi -i testsrc2=s=32x18:r=25 -f lavfi -i sine=r=16000 -t 0.12 "$@" "$work/$name"
  { printf "\\x$request"; cat "$work/$name"; } >"$out/file_signal_source/$name"
}
clip mpeg4.mov 21 -c:v mpeg4 -c:a pcm_s16le -ac 2 -ar 8000
clip mpeg2.ts 34 -c:v mpeg2video -c:a mp2 -ac 1 -b:a 64k
clip mjpeg.avi 8b -c:v mjpeg -an

# QuickTime/MP4 read layer: small movies of the kinds a reader meets. H.264 with B-frames, AAC and
# timecode (moov after mdat), ProRes with 24-bit PCM, MP4 with the movie atom first, and HEVC MP4
# (sdtp).
mkdir -p "$out/mp4_read"
movie() { # <name> <ffmpeg options...>
  local name=$1
  shift
  ff -f lavfi -i testsrc2=s=64x36:r=25 -f lavfi -i sine=r=48000 -t 0.16 "$@" "$out/mp4_read/$name"
}
movie h264_aac_tmcd.mov -c:v libx264 -bf 2 -g 3 -c:a aac -timecode 10:00:00:00
movie prores_in24.mov -c:v prores_ks -profile:v 0 -c:a pcm_s24le
movie faststart.mp4 -c:v libx264 -c:a aac -movflags +faststart
movie hevc.mp4 -c:v libx265 -x265-params log-level=error -bf 2 -an

# Cached readers: scripts of seeks and reads over files of 192 KiB (reads across its windows)
# and of 104 bytes (reads past its end), as the target reads them.
mkdir -p "$out/cached_readers"
step() { printf "\\x$1\\x$2\\x$3\\x$4\\x$5"; }
{ printf '\x00\x60'
  step 02 00 00 01 80; step 03 20 00 00 00; step 01 01 f1 00 00; step 02 40 00 02 80
  step 04 00 00 01 80; step 03 10 00 00 00; step 00 00 ff 02 00; step 02 ff ff 00 80
} >"$out/cached_readers/windows.bin"
{ printf '\x0d\x00'
  step 02 30 00 00 00; step 02 50 00 00 00; step 04 00 01 00 80; step 00 5a 00 00 00; step 03 30 00 00 00
} >"$out/cached_readers/short.bin"

# MXF header information: the header partitions made above for the header metadata.
mkdir -p "$out/mxf_header_info"
cp "$out"/mxf_header_metadata/*.bin "$out/mxf_header_info/"

# CineForm decoder set-up: the samples of the sample target after an output format byte, and
# the FFmpeg sample as a stereo pair with a channel count segment after its first segment.
mkdir -p "$out/cfhd_prepare"
{ printf '\x01'; cat "$out/cfhd_sample/ffmpeg.bin"; } >"$out/cfhd_prepare/ffmpeg.bin"
{ printf '\x02'; cat "$out/cfhd_sample/layout.bin"; } >"$out/cfhd_prepare/layout.bin"
python3 - "$out/cfhd_sample/ffmpeg.bin" "$out/cfhd_prepare/stereo.bin" <<'PY'
import sys
sample = open(sys.argv[1], "rb").read()
eye = sample[:4] + b"\xff\xa4\x00\x02" + sample[4:]
open(sys.argv[2], "wb").write(b"\x00" + eye + eye)
PY
