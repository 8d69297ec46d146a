// A DPX sequence folder of one frame file and one WAV companion: the first four input bytes
// (little-endian) give the length of the frame file, the rest of that length is the frame file
// and what follows is the companion. The folder opens or not, and its first frame is read with
// its audio and timecode; its audio has the sample width the reader reports.

#include "FuzzSupport.h"

#include "readers/TessarayDPXReader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool folderMade = std::filesystem::create_directories(fuzzFolder() + "/sequence");
    (void)folderMade;
    uint32_t frameLength = 0;
    std::memcpy(&frameLength, data, std::min<size_t>(size, 4));
    const size_t header = std::min<size_t>(size, 4);
    const size_t frameBytes = std::min<size_t>(frameLength, size - header);
    writeFuzzInput("sequence/f.dpx", data + header, frameBytes);
    writeFuzzInput("sequence/f_00.wav", data + header + frameBytes, size - header - frameBytes);

    TessarayDPXReader reader;
    if (!reader.open(fuzzFolder() + "/sequence"))
        return 0;
    FUZZ_CHECK(reader.getNumFrames() == 1);
    TessarayFrameBuffer* video = nullptr;
    TessarayAudioFrameBuffer* audio = nullptr;
    TessarayTimecode timecode;
    if (reader.readFrame(0, &video, &audio, &timecode, false, false)) {
        FUZZ_CHECK(video != nullptr);
        reader.releaseVideoFrame(video);
        FUZZ_CHECK(!audio || audio->channelCount() == uint32_t(reader.getNumAudioChannels()));
        FUZZ_CHECK(!audio || audio->bytesPerSample() == uint32_t(reader.getAudioBytesPerSample()));
        reader.releaseAudioFrame(audio);
    }
    FUZZ_CHECK(!reader.readFrame(1, &video, nullptr, nullptr, false, false));
    return 0;
}
