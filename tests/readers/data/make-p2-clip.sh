#!/usr/bin/env bash
# Makes a P2 card clip for the reader tests: CONTENTS/CLIP/<name>.XML, the picture as
# CONTENTS/VIDEO/<name>.MXF (DNxHD 1080 at 25 frames a second, a moving noisy test picture) and
# one file per audio channel as CONTENTS/AUDIO/<name>NN.MXF (48 kHz 24-bit noisy tones), all
# written by FFmpeg as OP-Atom files.
#   make-p2-clip.sh <card folder> <clip name> <frames> <audio channels>
set -euo pipefail
card=${1:?usage: make-p2-clip.sh <card folder> <clip name> <frames> <audio channels>}
name=${2:?clip name}
frames=${3:?frames}
channels=${4:?audio channels}
ff() { ffmpeg -nostdin -v error -y "$@"; }

contents="$card/CONTENTS"
mkdir -p "$contents/CLIP" "$contents/VIDEO" "$contents/AUDIO"
ff -f lavfi -i "testsrc2=size=1920x1080:rate=25,noise=alls=30:allf=t" -frames:v "$frames" \
  -c:v dnxhd -b:v 120M -pix_fmt yuv422p -timecode 10:00:00:00 -f mxf_opatom "$contents/VIDEO/$name.MXF"
seconds=$(awk "BEGIN { print $frames / 25 }")
audio=""
for ((i = 0; i < channels; i++)); do
  nn=$(printf "%02d" "$i")
  ff -f lavfi -i "sine=frequency=$((300 + 100 * i)):sample_rate=48000,aeval=val(0)+0.05*(random(0)-0.5)" \
    -t "$seconds" -c:a pcm_s24le -mxf_audio_edit_rate 25 -f mxf_opatom "$contents/AUDIO/$name$nn.MXF"
  audio+="        <Audio>
          <AudioFormat>LPCM</AudioFormat>
          <SamplingRate>48000</SamplingRate>
          <BitsPerSample>24</BitsPerSample>
        </Audio>
"
done
cat >"$contents/CLIP/$name.XML" <<XML
<?xml version="1.0" encoding="UTF-8" standalone="no" ?>
<P2Main xmlns="urn:schemas-Professional-Plug-in:P2:ClipMetadata:v3.1">
  <ClipContent>
    <ClipName>$name</ClipName>
    <Duration>$frames</Duration>
    <EditUnit>1/25</EditUnit>
    <EssenceList>
      <Video>
        <VideoFormat>MXF</VideoFormat>
        <Codec>DNxHD</Codec>
        <FrameRate>25p</FrameRate>
      </Video>
$audio    </EssenceList>
  </ClipContent>
</P2Main>
XML
