// A movie opened by the QuickTime reader, then every frame read with its sound, timecode and
// caption packets and given back: the atom tree, the sample tables, the sample entries, the
// first-picture probes, the decoders of the long-GOP routes and the PCM and AAC sound routes all
// see the fuzzed bytes.

#include "FuzzSupport.h"

#include "readers/TessarayMOVReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput("input.mov", data, size);
    TessarayMOVReader reader;
    if (!reader.open(path))
        return 0;
    FUZZ_CHECK(reader.getNumVideoChannels() >= 1);
    // Bounded so that a small input cannot keep one run going for long.
    const uint32_t frames = std::min<uint32_t>(reader.getNumFrames(), 64);
    for (uint32_t n = 0; n < frames; ++n) {
        TessarayFrameBuffer* video = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        TessarayTimecode timecode;
        if (reader.readFrame(n, &video, &audio, &timecode, false, false))
            reader.releaseVideoFrame(video);
        reader.releaseAudioFrame(audio);
    }
    return 0;
}
