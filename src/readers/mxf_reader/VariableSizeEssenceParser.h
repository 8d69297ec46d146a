#pragma once
// Essence whose frames vary in size. With the track file's index segment the frames lie where
// its offsets say. Without one, only Avid Motion-JPEG can be read: the parser scans the JPEG
// markers frame by frame and builds an index of its own as it goes, complete once a scan meets
// the end of the essence.

#include "mxf/MxfDescriptorSets.h"
#include "readers/mxf_reader/FrameOffsetIndexTableSegment.h"
#include "readers/mxf_reader/RawEssenceParser.h"

#include <memory>

class VariableSizeEssenceParser : public RawEssenceParser {
public:
    // `indexSegment` (not owned) may be null. Without it the label must be Avid's clip-wrapped
    // Motion-JPEG one and the descriptor a CDCI descriptor; throws MxfException otherwise.
    VariableSizeEssenceParser(std::unique_ptr<mxf::MxfFile> file, int64_t essenceLength,
                              const mxf::Ul& essenceContainerLabel, const mxf::Rational& editRate,
                              const mxf::FileDescriptor* descriptor, FrameOffsetIndexTableSegment* indexSegment);

    bool Read(DynamicByteArray& data, uint32_t& sampleCount) override;
    bool Seek(int64_t position) override;
    int64_t GetDuration() override;

    bool IsIndexComplete() const { return mIndexComplete; }
    uint32_t GetFrameSizeHint() const { return mFrameSizeHint; }

private:
    // Reads frame `position`, which the index holds with its end, into `data`.
    bool ReadIndexedFrame(DynamicByteArray& data);
    // Scans frames forward from the last one indexed until the index holds `position`, the
    // last of them left in `data`. False when the essence ends first.
    bool BuildIndex(int64_t position, DynamicByteArray& data);
    // Scans one Motion-JPEG frame into `data`; false at the end of the essence or where the
    // stream is broken.
    bool ScanFrame(DynamicByteArray& data);
    // Steps the scanner over one byte; true when the byte ends a frame.
    bool ScanByte(uint8_t byte, bool& broken);
    void ResetParseBuffer();

    FrameOffsetIndexTableSegment* mIndexTable;
    std::unique_ptr<FrameOffsetIndexTableSegment> mOwnIndexTable;
    bool mIndexComplete = false;
    int32_t mResolutionID = 0;
    uint32_t mFrameSizeHint = 0;

    DynamicByteArray mParseBuffer;
    uint32_t mParseBufferPosition = 0;
    uint32_t mParseBufferMark = 0;
    int mScanState = 0;
    bool mSecondImage = false;
    uint32_t mMarkerSkip = 0;
    uint16_t mMarkerLength = 0;
    bool mHaveLengthByte1 = false;

    DynamicByteArray mScratch;
};
