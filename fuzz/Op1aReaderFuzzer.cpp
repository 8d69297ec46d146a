// The OP1a reader on an arbitrary file: open, then every frame's stored picture, sound and
// timecode read, past the end too; then a few long-GOP pictures decoded out of order; and the
// clip reader's records: the playout timecode of every frame and far beyond, the track text.

#include "FuzzSupport.h"

#include "readers/mxf_reader/MxfClipReader.h"
#include "readers/mxf_reader/MxfPlayoutTimecode.h"
#include "readers/TessarayOP1AReader.h"

#include <cstdint>

namespace {

// Reads `frame`; what it hands out lies within the file and goes back to the reader.
void readOne(TessarayOP1AReader& reader, uint32_t frame, size_t fileSize, bool stored)
{
    TessarayFrameBuffer* picture = nullptr;
    TessarayAudioFrameBuffer* audio = nullptr;
    TessarayTimecode timecode;
    if (!reader.readFrame(frame, &picture, &audio, &timecode, false, frame % 2 == 1)) {
        FUZZ_CHECK(!picture && !audio);
        return;
    }
    FUZZ_CHECK(picture != nullptr);
    if (stored)
        FUZZ_CHECK(picture->usedLength() <= fileSize);
    reader.releaseVideoFrame(picture);
    if (audio)
        FUZZ_CHECK(audio->size() <= fileSize);
    reader.releaseAudioFrame(audio);
}

// Every position either converts or fails; none crashes or wraps.
void convertTimecodes(const std::string& path)
{
    MxfClipReader clip;
    if (!clip.open(path))
        return;
    FUZZ_CHECK(clip.clip().tracksString.size() <= 255);
    const TimecodeIndex& index = clip.playoutTimecodeIndex();
    const uint32_t frames = std::min<uint32_t>(clip.frameCount(), 4096);
    MXFTimecode timecode;
    for (uint32_t frame = 0; frame <= frames; ++frame)
        convert_position_to_timecode(index, frame, &timecode);
    for (int64_t position : {int64_t{-1}, int64_t{1} << 40, INT64_MAX / 4, INT64_MAX})
        convert_position_to_timecode(index, position, &timecode);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput("input.mxf", data, size);
    convertTimecodes(path);
    TessarayOP1AReader raw(true);
    if (!raw.open(path))
        return 0;
    const uint32_t frames = std::min<uint32_t>(raw.getNumFrames(), 4096);
    for (uint32_t frame = 0; frame <= frames; ++frame)
        readOne(raw, frame, size, true);
    TessarayOP1AReader decoding(false);
    if (!decoding.open(path) || decoding.getCodec() != TsyCodec::XDCAM)
        return 0;
    for (uint32_t frame : {3u, 0u, 1u, 40u, 2u})
        readOne(decoding, frame, size, false);
    return 0;
}
