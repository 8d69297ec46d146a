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
# The settings round trip reads what the settings target reads, then writes it back.
mkdir -p "$out/settings_json_round_trip"
cp "$out"/settings_json/* "$out/settings_json_round_trip/"
cp "$root"/tests/utils/data/*.edl "$out/edit_list_edl/"
cp "$root"/tests/settings/data/legacy_project.xml "$root"/tests/settings/data/project_legacy.xml "$out/settings_xml/"
cp "$root"/tests/settings/data/dpp_metadata.xml "$root"/tests/settings/data/encode-legacy.xml "$out/settings_xml/"
cp "$root"/tests/settings/data/burn_in_legacy.xml "$out/settings_xml/"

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

# DV: one frame of each form after the byte that chooses its decoder: 25 Mb/s PAL 4:2:0 (with
# 2-4-8 blocks) and NTSC 4:1:1, DVCPRO HD 1080 and 720 lines.
mkdir -p "$out/dv_decode"
dv() { # <name> <choice byte> <size> <rate> <pixel format> [encoder options...]
  local name=$1 choice=$2 size=$3 rate=$4 format=$5
  shift 5
  { printf "\\x$choice"; ff -f lavfi -i "testsrc2=s=$size:r=$rate" -frames:v 1 -pix_fmt "$format" \
      -c:v dvvideo "$@" -f rawvideo -; } >"$out/dv_decode/$name.bin"
}
dv pal 00 720x576 25 yuv420p -flags +ildct
dv ntsc 00 720x480 30000/1001 yuv411p
dv hd1080 01 1280x1080 30000/1001 yuv422p
dv hd720 02 960x720 60000/1001 yuv422p

# JPEG 2000: a codestream after the byte that chooses its decoder: 8-bit and 10-bit frames, and
# two 10-bit field codestreams one after the other.
mkdir -p "$out/j2k_decode"
j2k() { # <name> <choice byte> <size> <pixel format> <frames>
  { printf "\\x$2"; ff -f lavfi -i "testsrc2=s=$3:r=25" -frames:v "$5" -pix_fmt "$4" \
      -c:v libopenjpeg -format j2k -f rawvideo -; } >"$out/j2k_decode/$1.bin"
}
j2k frame8 00 64x32 yuv422p 1
j2k frame10 01 64x32 yuv422p10le 1
j2k fields10 02 70x32 yuv422p10le 2

# AVC-Intra: an intra access unit after the byte that chooses its decoder: 4:2:2 10-bit at the
# small raster's own width, and 4:2:0 10-bit coded 960 wide for the 1280x720 raster.
mkdir -p "$out/avc_intra_decode"
avci() { # <name> <choice byte> <size> <pixel format> <profile> [encoder options...]
  local name=$1 choice=$2 size=$3 format=$4 profile=$5
  shift 5
  { printf "\\x$choice"; ff -f lavfi -i "testsrc2=s=$size:r=25" -frames:v 1 -pix_fmt "$format" -c:v libx264 \
      -profile:v "$profile" -x264-params keyint=1 "$@" -f h264 -; } >"$out/avc_intra_decode/$name.bin"
}
avci class100_like 00 96x32 yuv422p10le high422
avci class50_like 01 960x720 yuv420p10le high10 -crf 45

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
mpeg2 slice_workers_scalar 14 48x32 yuv422p -g 4 -bf 2 -b:v 2M -flags +ildct+ilme -intra_vlc 1
# Inspection: the same streams without the choice byte.
mkdir -p "$out/mpeg2_inspect"
for seed in "$out"/mpeg2_decode/*.bin; do
  tail -c +2 "$seed" >"$out/mpeg2_inspect/${seed##*/}"
done

# The decoders behind the decoder interface: the DNx seeds as they are (the same choice bytes),
# the ProRes frames after a byte for each output format, the MPEG-2 streams (with their choice
# bytes) as IMX frames.
mkdir -p "$out/decode_dnx" "$out/decode_prores" "$out/decode_imx"
cp "$out"/dnx_decode/* "$out/decode_dnx/"
for seed in "$out"/prores_decode/*.bin; do
  for choice in 00 01 02 03; do
    { printf "\\x$choice"; cat "$seed"; } >"$out/decode_prores/$choice-${seed##*/}"
  done
done
cp "$out"/mpeg2_decode/* "$out/decode_imx/"

# WAV: 48 kHz PCM of a few sizes (one longer than the reader's 64 KiB window), one RF64, and one
# with a chunk before its data.
# 9-pin data fields: a string, a byte block and a timecode, and a block cut short.
mkdir -p "$out/deck_data_fields"
printf '\x24\x00\x03abc\x00\x03\x41\x42\x43\x57\x56\x34\x12' >"$out/deck_data_fields/fields.bin"
printf '\x01\x00\x09\x41' >"$out/deck_data_fields/short.bin"
mkdir -p "$out/deck_commands" && printf '\x05\x00\x20\x01\x01\x61\x20\x0F\x04\x24\x31\x05\x04\x03\x02\x01\x61\x0C\x11\x00\xA0\x16\x01\x21\x11\x05\x03\x80\x10\x01\x02\x03' >"$out/deck_commands/session.bin"
mkdir -p "$out/amp_clip_commands" && printf '\x07\x00\x00\x08\x00\x00\x09\x00\x01\x03\x1b\x00\x03\x00\x01\x50\x1d\x00\x03\x00\x01\x50\x13\x00\x03\x00\x01\x41\x1e\x00\x0a\x00\x08\x73\x65\x67\x62\x72\x65\x61\x6b' >"$out/amp_clip_commands/session.bin"
mkdir -p "$out/amp_text" && printf '\x07CRAT0007200Ch 2\nCMDS00042001\r\nCMDS0012A2140002ABCD\nCMDS00044414\nSTOP0000\nCMDS0000\n' >"$out/amp_text/session.txt"
mkdir -p "$out/rs422_frames" && printf '\x20\x01\x21\x20\x01\x22\xaa\x06\x00\x03ABC\x79\xff\xff\x21\x01\x06\x00\x07' >"$out/rs422_frames/frames.bin"
mkdir -p "$out/vdcp_frames" && printf '\x07\x02\x04\x30\x01\x01\x00\xce\x02\x03\x20\x22\x01\xbd\x02\x02\x10\x01\xef\x02\x03\x30\x05\x1f\xac\x02\x06\xaa\x02\x02\x10\x01\xef\x00\x02\x05\xa0\x24\x02\x41\x42\xb7' >"$out/vdcp_frames/session.bin"
mkdir -p "$out/switch_box_replies" && printf '\r\n>VER:1.2;' >"$out/switch_box_replies/version.txt" && printf 'x\r\n>SW1,1;' >"$out/switch_box_replies/echo.txt"
# A deck's answers to the master: time data with user bits, full status data, a NAK.
mkdir -p "$out/deck_master_answers" && printf '\x78\x04\x25\x59\x59\x23\x12\x34\x56\x78' >"$out/deck_master_answers/time.bin" && printf '\x7f\x20\x00\x81\x04\x05\x01\x34\x00\x10\x00\x00\x00\x00\x03\x00\x00' >"$out/deck_master_answers/status.bin" && printf '\x11\x12\x01' >"$out/deck_master_answers/nak.bin"

mkdir -p "$out/wave_reader"
tone() { ff -f lavfi -i "sine=f=440:r=48000:d=$1" "${@:2}"; }
tone 0.01 -ac 2 -c:a pcm_s16le "$out/wave_reader/stereo16.wav"
tone 0.005 -ac 6 -c:a pcm_s24le "$out/wave_reader/six24.wav"
tone 0.25 -ac 2 -c:a pcm_s24le "$out/wave_reader/long24.wav"
tone 0.005 -ac 1 -c:a pcm_s32le -rf64 always "$out/wave_reader/rf64.wav"
tone 0.005 -ac 2 -c:a pcm_s16le -write_bext 1 -metadata title=seed "$out/wave_reader/bext.wav"
# A side file as the recorder lays it out (its 702-byte header), killed before its first refresh:
# sizes of 0, then 100 samples of 24 bits and a cut one.
mkdir -p "$out/wave_mend"
python3 - "$out/wave_mend/killed.wav" <<'PY'
import struct, sys
h = bytearray(702)
h[0:4], h[8:12] = b"RIFF", b"WAVE"
h[12:16], h[16:20] = b"JUNK", struct.pack("<I", 28)
h[48:52], h[52:56] = b"bext", struct.pack("<I", 602)
h[658:662] = b"fmt "
h[662:682] = struct.pack("<IHHIIHH", 16, 1, 1, 48000, 144000, 3, 24)
h[682:686], h[686:690] = b"fact", struct.pack("<I", 4)
h[694:698] = b"data"
open(sys.argv[1], "wb").write(bytes(h) + bytes(range(256))[:302])
PY

# DPX: big-endian ("SDPX") and little-endian headers, 8, 10 and 16 bits.
mkdir -p "$out/dpx_reader"
still() { ff -f lavfi -i testsrc2=s=32x16 -frames:v 1 -pix_fmt "$1" "$out/dpx_reader/$2.dpx"; }
still rgb24 rgb24
still rgb48le rgb48le
still gbrp10be gbrp10
still gbrp10le gbrp10le
still rgb48be rgb48be

# DPX sequences: a length word, a frame file, then its WAV companion. ffmpeg's 10-bit frames (their
# headers end where the pictures start) with a mono 24-bit companion, whole in big-endian and cut
# short in little-endian; a 12-bit frame in our writer's layout (television header, drop-frame
# creation time, picture cut short) with a stereo one.
mkdir -p "$out/dpx_sequence"
ff -f lavfi -i sine=r=48000 -t 0.05 -ac 1 -c:a pcm_s24le "$work/mono.wav"
ff -f lavfi -i sine=r=48000 -t 0.05 -ac 2 -c:a pcm_s24le "$work/stereo.wav"
python3 - "$out/dpx_reader/gbrp10.dpx" "$out/dpx_reader/gbrp10le.dpx" "$work/mono.wav" "$work/stereo.wav" \
  "$out/dpx_sequence" <<'PY'
import struct, sys
frame, frameLe, mono, stereo, folder = sys.argv[1:]
def seed(name, dpx, wav):
    open(f"{folder}/{name}", "wb").write(struct.pack("<I", len(dpx)) + dpx + wav)
mono, stereo = open(mono, "rb").read(), open(stereo, "rb").read()
seed("ffmpeg10.bin", open(frame, "rb").read(), mono)
seed("ffmpeg10le_cut.bin", open(frameLe, "rb").read(), mono[: len(mono) // 2])
h = bytearray(2048)
h[0:8] = b"SDPX" + struct.pack(">I", 2048)
h[136:158] = b"2026:12:18:10:00:00;00"
h[772:780] = struct.pack(">II", 1920, 1080)
h[784:788] = struct.pack(">I", 256)
h[800], h[803] = 51, 12
h[1920:1924] = bytes([0x10, 0, 0, 0])
h[1930] = 151
h[1940:1944] = struct.pack(">f", 29.97)
seed("writer12.bin", bytes(h) + bytes(range(256)) * 4, stereo)
PY

# ARRIRAW frames of 36 x 4 samples: the current header layout (timecode, 29.97 with the drop
# bit) and the version-1 one.
mkdir -p "$out/ari_reader"
python3 - "$out/ari_reader" <<'PY'
import struct, sys
raw = bytes((i * 37) & 0xFF for i in range(36 * 4 * 3 // 2))
current = bytearray(4096)
current[0:4] = b"ARRI"
struct.pack_into("<III", current, 12, 3, 0, 36)
struct.pack_into("<I", current, 24, 4)
struct.pack_into("<II", current, 68, 4096, len(raw))
struct.pack_into("<I", current, 424, 0x10203012)
struct.pack_into("<I", current, 432, 0x80000000 | 29970)
open(f"{sys.argv[1]}/current.ari", "wb").write(bytes(current) + raw)
old = bytearray(528)
old[0:4] = b"ARRI"
struct.pack_into("<IIIII", old, 4, 0, 528, 1, 36, 4)
open(f"{sys.argv[1]}/version1.ari", "wb").write(bytes(old) + raw)
PY

# MXF: OP1a with long-GOP MPEG-2 and PCM (body partition, VBE index in the footer), OP1a with
# intra frames (CBE index in the header), and OP-Atom PCM (clip-wrapped, llen 9).
mkdir -p "$out/mxf_structure"
mxf() { ff -f lavfi -i testsrc2=s=64x48:r=25 -f lavfi -i sine=r=48000 -t 0.2 -pix_fmt yuv422p "$@"; }
mxf -c:v mpeg2video -g 3 -bf 1 -c:a pcm_s24le -f mxf "$out/mxf_structure/op1a_long_gop.mxf"
mxf -c:v mpeg2video -g 1 -an -f mxf "$out/mxf_structure/op1a_intra.mxf"
ff -f lavfi -i sine=r=48000 -t 0.08 -ac 1 -c:a pcm_s24le -f mxf_opatom "$out/mxf_structure/opatom_pcm.mxf"

# OP1a package index: OP1a long-GOP MPEG-2 with PCM, indexed in the footer.
mkdir -p "$out/op1a_package_index"
mxf -c:v mpeg2video -g 3 -bf 1 -profile:v 0 -level:v 2 -c:a pcm_s24le -ac 1 -f mxf "$out/op1a_package_index/op1a_422p_hl.mxf"

# OP1a reader: long-GOP MPEG-2 with two sound tracks, DNxHR with stereo sound, and one D-10
# frame with its AES3 sound element.
mkdir -p "$out/op1a_reader"
mxf -c:v mpeg2video -g 3 -bf 1 -map 0:v -map 1:a -map 1:a -c:a pcm_s24le -timecode 10:00:00:00 -f mxf \
  "$out/op1a_reader/long_gop.mxf"
mxf -s 256x144 -c:v dnxhd -profile:v dnxhr_lb -c:a pcm_s16le -ac 2 -f mxf "$out/op1a_reader/dnxhr.mxf"
ff -f lavfi -i testsrc2=s=720x608:r=25 -f lavfi -i sine=r=48000 -t 0.04 -c:v mpeg2video \
  -pix_fmt yuv422p -g 1 -b:v 30M -minrate 30M -maxrate 30M -bufsize 1200000 -rc_init_occupancy 1200000 \
  -c:a pcm_s16le -f mxf_d10 "$out/op1a_reader/d10.mxf"

# OP1a folder: two members, each seed four bytes of the first member's length, the first
# member, then the second: a JPEG 2000 picture file, or a long-GOP one, with a PCM file.
mkdir -p "$out/op1a_folder"
ff -f lavfi -i testsrc2=s=64x48:r=25 -frames:v 3 -c:v jpeg2000 -pix_fmt yuv422p -f mxf "$work/j2k.mxf"
ff -f lavfi -i testsrc2=s=64x48:r=25 -frames:v 4 -c:v mpeg2video -g 3 -bf 1 -profile:v 0 -level:v 2 \
  -pix_fmt yuv422p -f mxf "$work/lgop.mxf"
ff -f lavfi -i sine=r=48000 -t 0.12 -ac 1 -c:a pcm_s24le -f mxf_opatom "$work/pcm.mxf"
folder_seed() { python3 -c 'import sys; a=open(sys.argv[1],"rb").read(); b=open(sys.argv[2],"rb").read();
sys.stdout.buffer.write(len(a).to_bytes(4,"big")+a+b)' "$1" "$2" > "$3"; }
folder_seed "$work/j2k.mxf" "$work/pcm.mxf" "$out/op1a_folder/j2k_pcm"
folder_seed "$work/lgop.mxf" "$work/pcm.mxf" "$out/op1a_folder/lgop_pcm"

# OP1a insert writer: DNxHR OP1a files of constant-size content packages (CBE index in the
# header), with one stereo sound element and with two mono ones.
mkdir -p "$out/op1a_insert"
insert_seed() { ff -f lavfi -i testsrc2=s=256x144:r=25 -f lavfi -i sine=r=48000 -t 0.12 -c:v dnxhd \
  -profile:v dnxhr_lb -pix_fmt yuv422p -c:a pcm_s24le -timecode 10:00:00:00 "$@"; }
insert_seed -ac 2 -f mxf "$out/op1a_insert/stereo.mxf"
insert_seed -filter_complex "[1:a]asplit[a][b]" -map 0:v -map "[a]" -map "[b]" -ac 1 -f mxf "$out/op1a_insert/mono.mxf"

# Movie insert writer: small ProRes movies with 16-bit stereo and 24-bit mono sound and a
# timecode track.
mkdir -p "$out/mov_insert"
ff -f lavfi -i testsrc2=s=64x32:r=25 -f lavfi -i sine=r=48000 -t 0.12 -c:v prores_ks -c:a pcm_s16le -ac 2 \
  -timecode 10:00:00:00 "$out/mov_insert/prores_stereo.mov"
ff -f lavfi -i testsrc2=s=64x32:r=25 -f lavfi -i sine=r=48000 -t 0.12 -c:v prores_ks -c:a pcm_s24be -ac 1 \
  "$out/mov_insert/prores_mono.mov"
# and a small XDCAM HD 422 movie of closed GOPs of 4, which the insert codes again.
ff -f lavfi -i testsrc2=s=1280x720:r=50 -frames:v 9 -c:v mpeg2video -pix_fmt yuv422p -b:v 1M -g 6 -bf 2 \
  -flags +cgop -sc_threshold 1000000000 -timecode 10:00:00:00 "$out/mov_insert/xdcam.mov"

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

# The OP-Atom header again with what other writers put between the sets, just after the primer
# pack: a dark KLV keyed by a UUID, fill of the version-1 key and a dark local set; the header
# byte count grows to match.
python3 - "$out/mxf_header_metadata/opatom_dnxhr.bin" "$out/mxf_header_metadata/opatom_dark.bin" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
def klv(at):  # the key, value offset and length of the KLV at `at`
    first = data[at + 16]
    count = first & 0x7f if first >= 0x80 else 0
    length = int.from_bytes(data[at + 17:at + 17 + count], "big") if count else first
    return bytes(data[at:at + 16]), at + 17 + count, length
_, pack, length = klv(0)
at = pack + length
while True:
    key, value, length = klv(at)
    at = value + length
    if key == bytes.fromhex("060e2b34020501010d01020101050100"):
        break
def item(key, value):
    return bytes.fromhex(key) + b"\x83" + len(value).to_bytes(3, "big") + value
extra = (item("9b216a405c174e03813d2e550a6cd177", bytes(8)) + item("060e2b34010101010301021001000000", bytes(4))
         + item("060e2b34025301010e7e010101010100", bytes.fromhex("3c0a0010") + bytes(range(16))))
count = int.from_bytes(data[pack + 32:pack + 40], "big") + len(extra)
data[pack + 32:pack + 40] = count.to_bytes(8, "big")
open(sys.argv[2], "wb").write(data[:at] + extra + data[at:])
PY

# Avid OP-Atom descriptions: the header partitions of a picture file and a sound file, and the
# picture file's with dark KLVs.
mkdir -p "$out/avid_mxf_info"
cp "$out/mxf_header_metadata/opatom_dnxhr.bin" "$out/mxf_header_metadata/opatom_dark.bin" "$out/avid_mxf_info/"
ff -f lavfi -i sine=r=48000 -t 0.08 -ac 1 -c:a pcm_s24le -f mxf_opatom "$work/opatom_pcm.mxf"
head -c 16384 "$work/opatom_pcm.mxf" >"$out/avid_mxf_info/opatom_pcm.bin"

# OP-Atom insert writer: the same header partitions taken as the clip's AAF, which the writer
# reads for its packages and locators.
mkdir -p "$out/opatom_insert"
cp "$out/avid_mxf_info/"*.bin "$out/opatom_insert/"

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

# H.264 decoding: the same streams after a choice byte, as Annex B access units and as the
# movie's 'avcC' record with its length-prefixed samples, each sample behind its 4-byte size.
mkdir -p "$out/h264_decode"
for name in bframes interlaced baseline; do
  python3 - "$work/$name.h264" "$work/$name.mp4" "$out/h264_decode/$name" "$out"/h264_frame_queries/"$name"-*.avc <<'PY'
import struct, sys
es, movie, stem, frames = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
data = open(es, 'rb').read()
cuts = [i for i in range(len(data) - 4) if data[i:i + 5] == b'\0\0\0\1\x09'] + [len(data)]
units = [data[a:b] for a, b in zip(cuts, cuts[1:])]
sized = lambda parts: b''.join(struct.pack('>I', len(p)) + p for p in parts)
open(stem + '-annexb.bin', 'wb').write(b'\1' + sized(units))
body = open(movie, 'rb').read()
at = body.index(b'avcC')
record = body[at + 4:at - 4 + struct.unpack('>I', body[at - 4:at])[0]]
frames.sort(key=lambda f: int(f.rsplit('-', 1)[1].split('.')[0]))
samples = [open(f, 'rb').read() for f in frames]
open(stem + '-avcc.bin', 'wb').write(b'\0' + struct.pack('>H', len(record)) + record + sized(samples))
PY
done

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

# Toolkit clips: OP-Atom media files as ffmpeg writes them, a DV picture and a PCM sound file;
# each seed serves as the clip's AAF and as its media.
mkdir -p "$out/amt_clip"
ff -f lavfi -i testsrc2=s=720x576:r=25 -frames:v 2 -c:v dvvideo -pix_fmt yuv420p -f mxf_opatom \
  "$out/amt_clip/dv25.mxf"
ff -f lavfi -i sine=frequency=1000:sample_rate=48000 -t 0.08 -c:a pcm_s24le -mxf_audio_edit_rate 25 \
  -f mxf_opatom "$out/amt_clip/pcm24.mxf"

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

# VBI line records: a full line of 1440 samples on line 21 and a short one on line 284, then a
# record whose samples run past the end.
mkdir -p "$out/vbi_lines"
python3 - "$out/vbi_lines" <<'PY'
import sys
def record(line, samples):
    return bytes([0, len(samples) >> 8, line >> 8, line & 0xFF, len(samples) & 0xFF]) + bytes(samples)
full = record(21, [(16 + 7 * i) % 256 for i in range(1440)])
short = record(284, [16, 128, 235, 16, 128])
open(sys.argv[1] + "/lines.bin", "wb").write(full + short + bytes([0, 0, 0, 22, 9, 1, 2]))
PY

# Caption distribution packets, each after its size byte: 608 roll-up and pop-on text on both
# data channels, and 708 text in a defined window, the pen placed by a command, with a time code
# section in one packet; a DTVCC packet is decoded when the next one starts.
mkdir -p "$out/cdp_caption_decoder"
python3 - "$out/cdp_caption_decoder" <<'PY'
import sys
def cdp(triplets, counter, time_code=False):
    triplets = (triplets + [(0xFA, 0, 0)] * 20)[:20]
    body = bytes([0x96, 0x69, 0, 0x4F, 0x43 | (0x80 if time_code else 0), counter >> 8, counter & 255])
    if time_code:
        body += bytes([0x71, 0x10, 0x20, 0x30, 0x00])
    body += bytes([0x72, 0xE0 | len(triplets)]) + b"".join(bytes(t) for t in triplets)
    body += bytes([0x74, counter >> 8, counter & 255])
    body = bytearray(body + b"\0")
    body[2] = len(body)
    body[-1] = -sum(body) & 255
    return bytes([len(body)]) + bytes(body)
def parity(b):
    return b if bin(b).count("1") % 2 else b | 0x80
def line21(pairs, field=0):
    return [(0xFC | field, parity(a), parity(b)) for a, b in pairs]
def text(s):
    s = s + "\0" * (len(s) % 2)
    return [(ord(s[i]), ord(s[i + 1])) for i in range(0, len(s), 2)]
def dtvcc(block):
    packet = [0, 0x20 | len(block)] + block
    packet += [0] * (len(packet) % 2)
    packet[0] = len(packet) // 2
    return [(0xFF if i == 0 else 0xFE, packet[i], packet[i + 1]) for i in range(0, len(packet), 2)]
roll_up = line21([(0x14, 0x25), (0x14, 0x70)] + text("ROLL UP") + [(0x11, 0x30), (0x17, 0x22)])
pop_on = line21([(0x1C, 0x20)] + text("POP ON") + [(0x1C, 0x2F), (0x1C, 0x2F)], 1)
open(sys.argv[1] + "/cea608.bin", "wb").write(cdp(roll_up, 1) + cdp(pop_on, 2))
window = [0x98, 0x20, 0, 0, 0x01, 0x1F, 0] + list(b"HELLO") + [0x0D, 0x92, 0x01, 0x05] + list(b"708") + [0x0D]
commands = [0x88, 0x01, 0x8A, 0x01, 0x8B, 0x01, 0x10, 0x41, 0x80, 0x8C, 0x01] + list(b"DEFAULT") + [0x0D]
open(sys.argv[1] + "/cea708.bin", "wb").write(cdp(dtvcc(window), 3) + cdp(dtvcc(commands), 4, True) + cdp(dtvcc([]), 5))
PY

# One picture made by ffmpeg from a lavfi source, after the byte that its target reads first.
picture_after_byte() { # <target> <name> <first byte> <source> <ffmpeg options...>
  local target=$1 name=$2 byte=$3 source=$4
  shift 4
  ff -f lavfi -i "$source" -frames:v 1 "$@" "$work/$name"
  { printf "\\x$byte"; cat "$work/$name"; } >"$out/$target/$name"
}

# Still pictures: a PNG, a JPEG, a BMP and a GIF after their choice byte (each pixel format,
# with and without a raster's matrix); a text PPM is kept in fuzz/seeds.
picture_after_byte still_picture bars.png 00 testsrc2=s=16x8
picture_after_byte still_picture bars.jpg 11 testsrc2=s=16x16 -pix_fmt yuvj420p
picture_after_byte still_picture bars.bmp 32 testsrc2=s=10x6
picture_after_byte still_picture bars.gif 01 testsrc2=s=8x8

# Stills of the reader of JPEG and PNG clips after their pixel-format byte: plain colours of two
# broadcast sizes keep the files small; a PNG of another size is refused once its header is read.
mkdir -p "$out/still_image_reader"
picture_after_byte still_image_reader pal.png 00 color=c=0x3060c0:s=720x576
picture_after_byte still_image_reader ntsc.jpg 01 color=c=0x3060c0:s=720x486 -pix_fmt yuvj420p -q:v 20
picture_after_byte still_image_reader hd720.jpg 03 color=c=0x3060c0:s=1280x720 -pix_fmt yuvj444p -q:v 31
picture_after_byte still_image_reader small.png 02 color=c=0x3060c0:s=16x8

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

# QuickTime reader: small movies of each of its routes. Stored pictures with PCM of every byte
# order and size and timecode, H.264 with B-frames and AAC (and a copy of it whose first edit
# skips pictures), long-GOP MPEG-2 that the reader decodes, and mono sound tracks.
mkdir -p "$out/mov_reader"
readable() { # <name> <ffmpeg options...>
  local name=$1
  shift
  ff -f lavfi -i testsrc2=s=64x36:r=25 -f lavfi -i sine=r=48000 -t 0.16 "$@" "$out/mov_reader/$name"
}
readable prores_in24_tmcd.mov -c:v prores_ks -profile:v 0 -c:a pcm_s24le -timecode 10:00:00:00
readable v210_twos.mov -c:v v210 -c:a pcm_s16be
readable dnxhr_sowt_mono.mov -map 0:v -map 1:a -map 1:a -s 256x144 -c:v dnxhd -profile:v dnxhr_lb \
  -pix_fmt yuv422p -c:a pcm_s16le
readable prores_in32.mov -c:v prores_ks -profile:v 0 -c:a pcm_s32be
readable h264_aac.mov -c:v libx264 -bf 2 -g 3 -c:a aac
ff -ss 0.08 -i "$out/mov_reader/h264_aac.mov" -c copy "$out/mov_reader/h264_edit.mov"
xdcam() { # <name> <size> [ffmpeg options...]
  local name=$1 size=$2
  shift 2
  ff -f lavfi -i "testsrc2=s=$size:r=25" -t 0.16 -c:v mpeg2video -pix_fmt yuv420p -b:v 1M -g 3 -bf 1 \
    -flags +ildct+ilme -top 1 "$@" "$out/mov_reader/$name"
}
xdcam xdcam.mov 1440x1080
# The same route at 64 lines, under the full raster's sample entry: nearly all of its code for a
# twelfth of the time an input takes.
xdcam xdcam_64_lines.mov 1440x64 -tag:v xdv3

# In-place trim: two bytes choosing the cut, then a movie with sound and timecode, a movie of
# pictures only (chunks of several samples) and H.264 with sync samples.
mkdir -p "$out/mov_trim"
for seed in prores_in24_tmcd.mov h264_aac.mov; do
  { printf '\x02\x01'; cat "$out/mov_reader/$seed"; } >"$out/mov_trim/$seed"
done
ff -f lavfi -i testsrc2=s=64x36:r=25 -t 0.16 -c:v prores_ks -profile:v 0 "$work/pictures.mov"
{ printf '\x01\x02'; cat "$work/pictures.mov"; } >"$out/mov_trim/pictures.mov"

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

# Movie sample entries: the first entry of every track of movies ffmpeg makes (ProRes with
# 'fiel', H.264 with 'avcC', DNxHR, v210 with a timecode track; in24 with 'wave'/'enda', sowt,
# lpcm, AAC with 'esds'), taken out by walking moov / trak / mdia / minf / stbl / stsd.
mkdir -p "$out/mov_sample_entry" "$work/entries"
movie() { # <name> <ffmpeg arguments...>
  local name=$1
  shift
  ff "$@" "$work/entries/$name.mov"
}
picture=(-f lavfi -i testsrc2=s=64x48:r=25 -frames:v 1)
movie prores "${picture[@]}" -c:v prores_ks -flags +ildct -vf setfield=tff
movie h264 "${picture[@]}" -c:v libx264 -pix_fmt yuv420p
movie dnxhr -f lavfi -i testsrc2=s=256x144:r=25 -frames:v 1 -c:v dnxhd -profile:v dnxhr_lb -pix_fmt yuv422p
movie v210_tmcd "${picture[@]}" -c:v v210 -timecode 10:00:00:00
movie in24 -f lavfi -i sine=r=48000:d=0.02 -c:a pcm_s24le
movie sowt -f lavfi -i sine=r=48000:d=0.02 -c:a pcm_s16le
movie lpcm -f lavfi -i sine=r=96000:d=0.02 -ac 6 -c:a pcm_s24le
movie aac -f lavfi -i sine=r=48000:d=0.05 -c:a aac
python3 - "$out/mov_sample_entry" "$work"/entries/*.mov <<'PY'
import os, struct, sys
def children(data):
    at = 0
    while at + 8 <= len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        header = 8
        if size == 1:
            size, header = struct.unpack(">Q", data[at + 8:at + 16])[0], 16
        elif size == 0:
            size = len(data) - at
        if size < header or at + size > len(data):
            return
        yield kind, data[at + header:at + size]
        at += size
def child(data, kind):
    return [body for k, body in children(data) if k == kind]
for path in sys.argv[2:]:
    data = open(path, "rb").read()
    for index, trak in enumerate(child(child(data, b"moov")[0], b"trak")):
        level = trak
        for kind in (b"mdia", b"minf", b"stbl", b"stsd"):
            level = child(level, kind)[0]
        entries = level[8:]
        size = struct.unpack(">I", entries[:4])[0]
        name = os.path.basename(path)[:-4]
        open(f"{sys.argv[1]}/{name}-{index}.bin", "wb").write(entries[:size])
PY

# AVI: small OpenDML files as the system's AVI writer lays them out (a super index in each stream
# list pointing to a standard index after the data): three UYVY pictures with stereo 16-bit
# sound at 25 fps, and the FFmpeg CineForm sample above as a one-frame file at 29.97.
mkdir -p "$out/avi_reader"
python3 - "$out/avi_reader" "$out/cfhd_sample/ffmpeg.bin" <<'PY'
import struct, sys
def chunk(cid, body):
    return cid + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")
def lst(kind, body):
    return chunk(b"LIST", kind + body)
def avi(codec, width, height, rate, scale, pictures, sounds):
    def strl(kind, handler, header_tail, fmt, cid):
        strh = kind + handler + bytes(12) + struct.pack("<II", scale if kind == b"vids" else 1,
                                                        rate if kind == b"vids" else 48000) + header_tail
        indx = struct.pack("<HBBI4s12x", 4, 0, 0, 1, cid) + bytes(16)
        return lst(b"strl", chunk(b"strh", strh) + chunk(b"strf", fmt) + chunk(b"indx", indx))
    video = strl(b"vids", codec, bytes(4) + struct.pack("<I", len(pictures)) + bytes(20),
                 struct.pack("<IIIHH4sI16x", 40, width, height, 1, 16, codec, 0), b"00dc")
    audio = strl(b"auds", bytes(4), bytes(24) + struct.pack("<I", 4) + bytes(8),
                 struct.pack("<HHIIHHH", 1, 2, 48000, 192000, 4, 16, 0), b"01wb") if sounds else b""
    avih = struct.pack("<IIIIIIIIII16x", 1000000 * scale // rate, 0, 0, 0, len(pictures), 0,
                       2 if sounds else 1, 0, width, height)
    hdrl = lst(b"hdrl", chunk(b"avih", avih) + video + audio)
    start = 12 + len(hdrl) + 12  # the first data chunk's header
    data, offsets = b"", {b"00dc": [], b"01wb": []}
    for cid, body in [(b"00dc", p) for p in pictures] + [(b"01wb", s) for s in sounds]:
        offsets[cid].append((start + len(data) + 8, len(body)))
        data += chunk(cid, body)
    indexes, places = b"", []
    for cid, name in ((b"00dc", b"ix00"), (b"01wb", b"ix01")):
        if offsets[cid]:
            places.append(start + len(data) + len(indexes))
            entries = b"".join(struct.pack("<II", o, s) for o, s in offsets[cid])
            indexes += chunk(name, struct.pack("<HBBI4sQI", 2, 0, 1, len(offsets[cid]), cid, 0, 0) + entries)
    riff = bytearray(b"RIFF" + struct.pack("<I", 0) + b"AVI " + hdrl + lst(b"movi", data + indexes))
    struct.pack_into("<I", riff, 4, len(riff) - 8)
    at = 0
    for place in places:  # each super index's one entry: offset and size of its standard index
        at = riff.index(b"indx", at) + 1
        struct.pack_into("<QI", riff, at - 1 + 8 + 24, place, struct.unpack_from("<I", riff, place + 4)[0] + 8)
    return bytes(riff)
pictures = [bytes((i * 7 + n * 31) % 251 for i in range(64)) for n in range(3)]
sounds = [bytes((i * 3 + n) % 256 for i in range(1920 * 4)) for n in range(2)]
open(sys.argv[1] + "/uyvy_sound.avi", "wb").write(avi(b"UYVY", 16, 2, 25, 1, pictures, sounds))
sample = open(sys.argv[2], "rb").read()
open(sys.argv[1] + "/cineform.avi", "wb").write(avi(b"CFHD", 64, 32, 30000, 1001, [sample], []))
PY
# And as FFmpeg writes small AVI files, with a legacy 'idx1' index only (offsets counted from the
# 'movi' list): two UYVY pictures with stereo sound, and one 25 Mbit DV frame.
ff -f lavfi -i testsrc2=s=16x8:r=25 -f lavfi -i sine=sample_rate=48000:duration=0.08 -frames:v 2 \
  -c:v rawvideo -pix_fmt uyvy422 -vtag UYVY -c:a pcm_s16le -ac 2 "$out/avi_reader/ffmpeg_idx1.avi"
ff -f lavfi -i testsrc2=s=720x576:r=25 -frames:v 1 -c:v dvvideo -pix_fmt yuv420p "$out/avi_reader/dv_idx1.avi"

# Packed ancillary packets for the blanking lines of a 1080 frame (resolution code 5): a caption
# packet on line 9 and a two-byte packet on line 10; the second seed's last packet claims more
# data than the stream holds.
mkdir -p "$out/vanc_captions"
printf '\x05\x61\x01\x00\x09\x04\x96\x69\x55\x3f\x41\x05\x00\x0a\x02\x01\x02' >"$out/vanc_captions/two_packets.bin"
printf '\x01\x61\x01\x00\x09\x04\x96\x69\x55\x3f\x60\x60\x00\x0c\xff\x01' >"$out/vanc_captions/cut_packet.bin"

# OP-Atom track files of FFmpeg for the clip reader, and essence for the parsers: four bytes of
# parameters (frame size, sample width and channels, subsampling and raster, rate) and then the
# essence; Motion-JPEG frames of two images with a marker segment, a stuffed FF and a restart.
mkdir -p "$out/opatom_clip_reader" "$out/fixed_size_essence" "$out/pcm_essence" "$out/variable_size_essence"
ff -f lavfi -i testsrc2=s=256x144:r=25 -frames:v 2 -c:v dnxhd -profile:v dnxhr_lb -pix_fmt yuv422p \
  -f mxf_opatom "$out/opatom_clip_reader/dnxhr.mxf"
ff -f lavfi -i sine=r=48000 -t 0.08 -ac 1 -c:a pcm_s24le -f mxf_opatom "$out/opatom_clip_reader/pcm.mxf"
python3 - "$out" <<'PY'
import sys
out = sys.argv[1]
open(out + "/fixed_size_essence/frames.bin", "wb").write(bytes([0, 100, 0x21, 16]) + bytes(range(250)) * 2)
open(out + "/pcm_essence/stereo.bin", "wb").write(bytes([24, 2, 1, 3]) + bytes(range(256)) * 60)
image = bytes([0xff, 0xd8, 0xff, 0xe0, 0, 5, 0xff, 0xd9, 9, 0x11, 0xff, 0x00, 0x22, 0xff, 0xd3, 0x33, 0xff, 0xd9])
open(out + "/variable_size_essence/mjpeg.bin", "wb").write(bytes([0, 8, 8, 1]) + image * 6)
PY

# Timecode restripe: a small movie with a timecode track and an MXF file with timecode
# components in two packages.
mkdir -p "$out/timecode_restripe"
ff -f lavfi -i "testsrc2=s=64x48:r=25" -frames:v 3 -c:v mjpeg -timecode 10:00:00:00 -f mov \
  "$out/timecode_restripe/movie.mov"
ff -f lavfi -i "testsrc2=s=64x48:r=25" -frames:v 2 -c:v mpeg2video -timecode 10:00:00:00 -f mxf \
  "$out/timecode_restripe/op1a.mxf"

# Kernel uevent datagrams (NUL after every field): a USB device arriving and leaving, one of its
# interfaces, and the block device on it.
mkdir -p "$out/usb_uevent"
python3 - "$out/usb_uevent" <<'PY'
import sys
def uevent(name, action, devpath, *fields):
    data = f"{action}@{devpath}\0ACTION={action}\0DEVPATH={devpath}\0" + "".join(f + "\0" for f in fields)
    open(f"{sys.argv[1]}/{name}", "wb").write(data.encode())
device = ("SUBSYSTEM=usb", "MAJOR=189", "MINOR=1", "DEVNAME=bus/usb/001/002", "DEVTYPE=usb_device",
          "PRODUCT=781/5567/100", "TYPE=0/0/0", "BUSNUM=001", "DEVNUM=002", "SEQNUM=4242")
uevent("add.bin", "add", "/devices/pci0000:00/0000:00:14.0/usb1/1-2", *device)
uevent("remove.bin", "remove", "/devices/pci0000:00/0000:00:14.0/usb1/1-2", *device)
uevent("interface.bin", "add", "/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0", "SUBSYSTEM=usb",
       "DEVTYPE=usb_interface", "PRODUCT=781/5567/100", "INTERFACE=8/6/80", "SEQNUM=4243")
uevent("block.bin", "add", "/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/host6/target6:0:0/6:0:0:0/block/sdb",
       "SUBSYSTEM=block", "MAJOR=8", "MINOR=16", "DEVNAME=sdb", "DEVTYPE=disk", "SEQNUM=4250")
PY

# Clip databases in small pages: an empty file (made whole on opening), a file of an older layout
# (takes with fewer columns, projects without a mode, no playlists) holding a drive attached as
# E:, its folders and a take with a named value and a thumbnail, and a take's IRIG side file.
mkdir -p "$out/clip_database"
: >"$out/clip_database/empty.db"
python3 - "$out/clip_database" <<'PY'
import sqlite3, sys
def database(name, script):
    db = sqlite3.connect(f"{sys.argv[1]}/{name}")
    db.execute("PRAGMA page_size=512")
    db.executescript(script)
    db.commit()
    db.execute("VACUUM")
    db.close()
database("older.db", """
CREATE TABLE drives (id INTEGER PRIMARY KEY AUTOINCREMENT,label TEXT(255),serial TEXT(255),dirpath TEXT(255));
CREATE TABLE projects (id INTEGER PRIMARY KEY AUTOINCREMENT,name TEXT(255),idx INTEGER);
CREATE TABLE paths (id INTEGER PRIMARY KEY AUTOINCREMENT,dirpath TEXT(255),drive_id INTEGER,parent_path_id INTEGER);
CREATE TABLE takes (id INTEGER PRIMARY KEY AUTOINCREMENT,name TEXT(255),path_id INTEGER,uuid TEXT(2048),
  proj_id INTEGER,takeNumber INTEGER,fps INTEGER,durationFrames INTEGER);
CREATE TABLE thumbnails (take_id INTEGER,image BLOB);
CREATE TABLE meta (id INTEGER PRIMARY KEY AUTOINCREMENT,name TEXT(255),value TEXT(2048),take_id INTEGER);
CREATE UNIQUE INDEX takes_name_pathid ON takes (name,path_id);
INSERT INTO drives VALUES (1,'CLIPS','FUZZ0001','E:');
INSERT INTO projects VALUES (1,'Show',1);
INSERT INTO paths VALUES (1,'\\',1,0),(2,'\\Project\\',1,1);
INSERT INTO takes VALUES (1,'A001.mov',2,'0f8fad5b-d9cb-469f-a165-70867728950e',1,1,30,250);
INSERT INTO thumbnails VALUES (1,x'89504e470d0a1a0a');
INSERT INTO meta VALUES (1,'scene','12',1);
""")
database("irig.db", """
CREATE TABLE frame_to_irig (frame INTEGER PRIMARY KEY,tc_abs_frame INTEGER,year INTEGER,day_in_year INTEGER,
  hours INTEGER,minutes INTEGER,seconds INTEGER,milliseconds INTEGER);
CREATE UNIQUE INDEX frame_index ON frame_to_irig (frame);
INSERT INTO frame_to_irig VALUES (0,108000,26,362,10,0,0,0),(1,108001,26,362,10,0,0,33),(2,108002,26,362,10,0,0,66);
""")
PY

# Answers of the media-scanning helper: nothing found, a record with a small thumbnail, and the
# helper's own 512 by 256 thumbnail cut short.
mkdir -p "$out/scan_answer"
python3 - "$out/scan_answer" <<'PY'
import struct, sys
folder = sys.argv[1]
def record(found, width, height, count, image_format):
    return struct.pack("<B3xiiiiiBBBxIIIIiiiii", found, 3, 102, 5, 2, 2, 0, 1, 0, 900000, 25, 2, 1, 1,
                       width, height, count, image_format)
open(folder + "/not_found.bin", "wb").write(struct.pack("<B3xiiiiiBBBxIIIIiiiii", 0, -1, -1, -1, -1, 0,
                                                        0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0))
open(folder + "/small_thumbnail.bin", "wb").write(record(1, 8, 2, 64, 4) + bytes(range(64)))
open(folder + "/cut_thumbnail.bin", "wb").write(record(1, 512, 256, 524288, 4) + bytes(300))
PY
# The helper's container reader: small MXF and MP4 files of the kinds it takes (XDCAM-like MPEG-2
# with PCM and timecode, H.264 with AAC).
mkdir -p "$out/media_import"
ff -f lavfi -i testsrc2=s=1280x720:r=25 -f lavfi -i anoisesrc=r=48000 -t 0.08 -c:v mpeg2video -pix_fmt yuv422p \
  -g 2 -c:a pcm_s24le -timecode 10:00:00:00 "$out/media_import/xdcam.mxf"
ff -f lavfi -i testsrc2=s=1280x720:r=25 -f lavfi -i anoisesrc=r=48000 -t 0.08 -c:v libx264 -c:a aac \
  -f mp4 "$out/media_import/avc.mp4"

# HANC data: a selector byte, then the header (four timecode words, the third absent), two
# channels of two 24-bit samples.
mkdir -p "$out/hanc_decode"
printf '\x02TSYH\x01\x00\x00\x00\x05\x01\x00\x03\x00\x02\x00\x01\x04\x04\x03\x00\x02\x00\x01\x00%s\x09\x08\x07\x06\x05\x04\x03\x02\x02\x00\x00\x00\x02\x00\x00\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c' \
  "$(printf '\xff%.0s' 1 2 3 4 5 6 7 8)" > "$out/hanc_decode/two_channels.bin"

# RP188 words of an AJA frame, low word then high word: 10:00:00:00, 12:34:56;29 drop-frame,
# 23:59:59:29, and the all-ones words a card reports with no timecode.
mkdir -p "$out/aja_rp188"
python3 - "$out/aja_rp188" <<'PY'
import struct, sys
folder = sys.argv[1]
def words(h, m, s, f, drop=False):
    low = (f % 10) | (f // 10) << 8 | (1 << 10 if drop else 0) | (s % 10) << 16 | (s // 10) << 24
    high = (m % 10) | (m // 10) << 8 | (h % 10) << 16 | (h // 10) << 24
    return struct.pack("<II", low, high)
open(folder + "/ten_hours.bin", "wb").write(words(10, 0, 0, 0))
open(folder + "/drop_frame.bin", "wb").write(words(12, 34, 56, 29, True))
open(folder + "/end_of_day.bin", "wb").write(words(23, 59, 59, 29))
open(folder + "/no_timecode.bin", "wb").write(b"\xff" * 8)
PY

# Replay files of the jog/shuttle keypad: reports with and without the report ID, an empty one,
# a report of two events, a failed read and a record cut short.
mkdir -p "$out/jog_report"
python3 - "$out/jog_report" <<'PY'
import sys
def replay(name, *records):
    data = b""
    for record in records:
        data += b"\xff" if record is None else bytes([len(record)]) + bytes(record)
    open(f"{sys.argv[1]}/{name}", "wb").write(data)
replay("keys", [0x00, 0x4D], [0x41], [0x00, 0x52], [0x80], [0x81])
replay("odd", [0x00], [], [0x00, 0x01, 0x02], None, [0x07])
open(f"{sys.argv[1]}/cut", "wb").write(bytes([5, 0x00, 0x4D]))
PY

# A GPS receiver's answers: "session started", then satellite data and a position record in
# chunks of 64 bytes, each chunk behind its length byte (less one), the position once more as a
# bulk packet behind a "data waiting" note.
mkdir -p "$out/garmin_packets"
python3 - "$out/garmin_packets" <<'PY'
import math, struct, sys
def packet(kind, pid, data=b""):
    return struct.pack("<B3xH2xI", kind, pid, len(data)) + data
def chunks(p):
    out = b""
    for i in range(0, len(p), 64):
        c = p[i:i + 64]
        out += bytes([len(c) - 1]) + c
    return out
position = struct.pack("<4fhd2d4fhi", 120.0, 3.0, 2.0, 4.0, 3, 3600.0, math.pi / 4, -math.pi / 36,
                       0.5, 0.25, 0.0, 118.0, 18, 12000)
session = chunks(packet(0, 6, b"\1\0\0\0"))
pair = chunks(packet(20, 114, bytes(84))) + chunks(packet(20, 51, position))
bulk = chunks(packet(0, 2)) + struct.pack(">H", 12 + len(position)) + packet(20, 51, position)
open(sys.argv[1] + "/session_pairs.bin", "wb").write(session + pair + chunks(packet(20, 114, bytes(84))) + bulk)
PY

# Keypad reports: a key of column 2 pressed and moved from row 0 to row 2, then the jog and the
# shuttle moved, each report behind its length byte (the last of a keypad's full read length).
mkdir -p "$out/keypad_reports"
python3 - "$out/keypad_reports/keys_jog_shuttle.bin" <<'PY'
import sys
def report(keys, jog=0, shuttle=0, length=9):
    body = bytes([0, 0, 0, *keys, jog, shuttle]).ljust(length, b"\0")
    return bytes([len(body)]) + body
open(sys.argv[1], "wb").write(report([0, 0, 1, 0]) + report([0, 0, 4, 0]) + report([7, 0, 4, 2], 0xFF, 3, 33))
PY
mkdir -p "$out/garmin_replay"
python3 "$root/tests/system/data/garmin_journey.py" "$out/garmin_replay/journey.bin" 51.5 -0.125 35

# A disk's sysfs device path naming its ATA port, and disk serials as the disk list holds them
# (plain, and as hexadecimal pairs padded with blanks).
mkdir -p "$out/disk_port_text"
printf '/sys/devices/pci0000:00/0000:00:1f.2/ata3/host2/target2:0:0/2:0:0:0' > "$out/disk_port_text/ata_path"
printf 'WD-WCC4E1234567 ' > "$out/disk_port_text/serial"
printf '202020202057442D574D43344E3044324B585A39' > "$out/disk_port_text/hex_serial"
