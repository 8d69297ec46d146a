// The OP1a reader on an arbitrary file: open, then every frame's stored picture, sound and
// timecode read, past the end too; then a few long-GOP pictures decoded out of order.

#include "FuzzSupport.h"

#include "readers/TessarayOP1AReader.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput("input.mxf", data, size);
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
