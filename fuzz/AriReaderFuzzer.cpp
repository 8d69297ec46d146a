// An ARRIRAW sequence folder of one ".ari" frame file: the folder opens or not, and its frame
// is read into its two planes.

#include "FuzzSupport.h"

#include "readers/TessarayAriReader.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool folderMade = std::filesystem::create_directories(fuzzFolder() + "/sequence");
    (void)folderMade;
    writeFuzzInput("sequence/f.ari", data, size);
    // One reader for the run: its conversion buffer is taken once, as in playback.
    static TessarayAriReader reader;
    if (!reader.open(fuzzFolder() + "/sequence"))
        return 0;
    TessarayFrameBuffer* video = nullptr;
    TessarayTimecode timecode;
    if (reader.readFrame(0, &video, nullptr, &timecode, false, false)) {
        FUZZ_CHECK(video != nullptr && video->size() % 32 == 0);
        reader.releaseVideoFrame(video);
    }
    reader.close();
    return 0;
}
