// The bytes of a movie's sample entry read as a video, sound and timecode entry, and as a
// caption sample packed into the reader's caption block. Whatever an entry holds, nothing may
// be read past its end, and what comes back must fit in the bytes it came from.

#include "FuzzSupport.h"

#include "mp4/MovAudioEntry.h"
#include "mp4/MovTimecodeEntry.h"
#include "mp4/MovVideoEntry.h"
#include "readers/qt_reader/MovCaptionPacket.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size, so that a read past its end is caught.
    const std::vector<uint8_t> bytes(data, data + size);

    MovVideoEntry video;
    if (interpretMovVideoEntry(bytes, video) == MovEntryVerdict::Used) {
        FUZZ_CHECK(video.avcConfig.size() + 86 <= size);
        FUZZ_CHECK(video.interlaced == 0 || video.interlaced == 1);
        FUZZ_CHECK(video.pixelFormatIndex >= 0 && video.pixelFormatIndex <= 2);
    }
    MovAudioEntry audio;
    if (interpretMovAudioEntry(bytes, audio) == MovEntryVerdict::Used) {
        FUZZ_CHECK(audio.aacConfig.size() <= size);
        FUZZ_CHECK(audio.channels >= 1);
        FUZZ_CHECK(audio.isAac ? audio.aacConfig.size() >= 2 : audio.frameBytes() >= 1 && audio.sampleRate >= 1);
    }
    MovTimecodeEntry timecode;
    if (interpretMovTimecodeEntry(bytes, timecode) == MovEntryVerdict::Used)
        FUZZ_CHECK(timecode.frameCount >= 0 && timecode.frameCount <= 255);

    std::vector<uint8_t> block(kMovCaptionBlockBytes);
    FUZZ_CHECK(packMovCaptionSample(bytes, TsyResolution::HD1080i, block) <= block.size());
    return 0;
}
