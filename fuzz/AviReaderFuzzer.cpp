// An AVI file opened by the media reader, then every frame read with its sound and timecode and
// given back: the headers, the OpenDML or legacy indexes, the CineForm probe of the first frame
// and the chunk reads all see the fuzzed bytes.

#include "FuzzSupport.h"

#include "readers/TessarayAviReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput("input.avi", data, size);
    TessarayAviReader reader;
    if (!reader.open(path))
        return 0;
    FUZZ_CHECK(reader.getNumFrames() > 0 && reader.getNumVideoChannels() == 1);
    for (uint32_t n = 0; n < reader.getNumFrames(); ++n) {
        TessarayFrameBuffer* video = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        TessarayTimecode timecode;
        if (reader.readFrame(n, &video, &audio, &timecode, false, false)) {
            FUZZ_CHECK(video && video->size() > 0 && video->size() <= size);
            reader.releaseVideoFrame(video);
        }
        reader.releaseAudioFrame(audio);
    }
    return 0;
}
