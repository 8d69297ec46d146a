#pragma once
// A reader of OP-Atom clips that hands out whole frames as page-pool blocks: the decoded picture
// and the frame's interleaved 16-bit audio. Results are 32-bit: 0 for success, otherwise a
// failure (E_UNEXPECTED, E_FAIL, E_OUTOFMEMORY, -1, or the media toolkit's own result).

#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <string>

constexpr int32_t kMxfReaderUnexpected = int32_t(0x8000FFFF);
constexpr int32_t kMxfReaderFail = int32_t(0x80004005);
constexpr int32_t kMxfReaderOutOfMemory = int32_t(0x8007000E);

// What a clip is: filled by the reader's parse, copied to the caller by OpenFiles.
struct MxfClipInfo {
    int32_t duration = 0;
    std::string path;
    int32_t audioTrackCount = 0; // each track is one channel
    int32_t roundedRate = 0;
    int32_t pictureFourCC = 0; // of the delivered picture: '2vuy' or 'v210'
    int32_t compressionId = 0;
    int32_t codec = -1;
    int32_t frameRate = 0;
    bool interlaced = false;
    int32_t width = 0;
    int32_t height = 0; // frame lines
    int32_t pitch = 0; // bytes a line of the delivered picture
    bool dropFrame = false;
    std::string signalStandard;
};

class MxfReader {
public:
    virtual ~MxfReader() = default;
    // `out` may be null.
    virtual int32_t OpenFiles(MxfClipInfo* out) = 0;
    // Two page-pool blocks that the caller then owns: the picture and the interleaved audio.
    virtual int32_t GetMediaBuf(int frameIndex, void** video, int* videoSize, void** audio, int* audioSize,
                                std::string* timecodeText) = 0;
    // One picture for a thumbnail, opening and closing the clip within the call.
    virtual int32_t GetVideoMediaBuf(MxfClipInfo* out, int frameIndex, void** video, int* videoSize) = 0;
    virtual int32_t CloseFiles() = 0;
    // Null before the clip is parsed.
    virtual const TessarayTimecode* GetStartTimecode() = 0;
};
