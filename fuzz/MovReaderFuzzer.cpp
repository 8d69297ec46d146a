// A movie opened by the QuickTime reader, then every frame read with its sound, timecode and
// caption packets and given back, then a few frames again out of order: the atom tree, the sample tables, the sample entries, the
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
    const auto read = [&](uint32_t n) {
        TessarayFrameBuffer* video = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        TessarayTimecode timecode;
        if (reader.readFrame(n, &video, &audio, &timecode, false, false))
            reader.releaseVideoFrame(video);
        reader.releaseAudioFrame(audio);
    };
    for (uint32_t n = 0; n < frames; ++n)
        read(n);
    // Jumps back and forward, which restart the decoding routes or let them decode on.
    if (frames > 0) {
        for (uint32_t n : {frames / 2, 0u, frames - 1, frames / 3, frames / 2 + 1})
            read(n);
    }
    return 0;
}
