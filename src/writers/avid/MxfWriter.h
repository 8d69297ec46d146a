#pragma once
// A writer of Avid MXF media through the media toolkit, as the writer adapter drives it. Results
// are 0 for success, -1 or a toolkit code for a failure.

#include "utils/TessarayTimecode.h"
#include "writers/TessarayMediaFileWriter.h"

#include <cstdint>
#include <vector>

class MxfWriter {
public:
    virtual ~MxfWriter() = default;
    MxfWriter(const MxfWriter&) = delete;
    MxfWriter& operator=(const MxfWriter&) = delete;

    virtual int32_t OpenFiles(const TessarayTimecode& start) = 0;
    virtual int32_t GetFileList(std::vector<WriterFileEntry>& files) = 0;
    // `outSize` is set to 0: the caller counts the bytes it handed over.
    virtual int32_t AddMediaBuf(int32_t frameIndex, const uint8_t* video, int32_t videoSize, const uint8_t* audio,
                                uint32_t audioSize, uint32_t bytesPerSample, uint32_t audioChannels,
                                int32_t& outSize) = 0;
    virtual int32_t CloseFiles() = 0;

protected:
    MxfWriter() = default;
};
