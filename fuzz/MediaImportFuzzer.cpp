// A file opened by the helper's container reader through the media import layer (as MXF; the
// layer takes its container from the bytes): the open succeeds or fails, and an opened file's
// first and last frames are read, or refused, with buffers of the sizes it reports.

#include "FuzzSupport.h"

#include "assetprobe/readers/TessarayRoviReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput("input.mxf", data, size);
    TessarayRoviReader reader;
    if (!reader.open(path))
        return 0;
    FUZZ_CHECK(reader.getNumFrames() > 0);
    FUZZ_CHECK(reader.getNumAudioChannels() >= 0);
    for (const uint32_t index : {0u, reader.getNumFrames() - 1}) {
        TessarayFrameBuffer* video = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        if (reader.readFrame(index, &video, &audio, nullptr, false, false)) {
            FUZZ_CHECK(video && video->size() == uint32_t(reader.targetWidth() * reader.targetHeight() * 2));
            reader.releaseVideoFrame(video);
            FUZZ_CHECK(!audio || audio->channelCount() == uint32_t(reader.getNumAudioChannels()));
            reader.releaseAudioFrame(audio);
        } else {
            FUZZ_CHECK(!video);
        }
    }
    return 0;
}
