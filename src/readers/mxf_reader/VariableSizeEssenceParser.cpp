/*
 * Delivers frames of differing sizes by means of a table of byte offsets, where frame n lies
 * between offsets n and n + 1. A table handed in is used as complete; otherwise the parser builds
 * its own by scanning JPEG markers, as far as Read, Seek or GetDuration ask. The scan reads ahead
 * into a parse buffer, so the file can stand beyond the current frame and the unread buffer bytes
 * come first. A jump in the file must therefore also reset the buffer and the scanner state.
 */
#include "readers/mxf_reader/VariableSizeEssenceParser.h"

#include "mxf/AvidLabels.h"
#include "mxf/MxfLog.h"
#include "readers/mxf_reader/CdciFrameSize.h"

#include <algorithm>
#include <limits>

using mxf::kAvidMjpegClipWrapped;
using mxf::LogLevel;
using mxf::mxfLog;

namespace {

// The buffer limits one read, not a frame: longer frames are gathered over several refills.
constexpr uint32_t kParseBufferSize = 4096;

// Scanner states.
enum : int { kBetweenImages = 0, kImageStart = 1, kInImage = 2, kMarker = 3, kMarkerSegment = 4 };

// Resolution IDs of one image a frame; the others store two fields as two images.
bool oneImagePerFrame(int32_t resolutionId)
{
    return resolutionId == 78 || resolutionId == 110 || resolutionId == 111;
}

// The compressed frame size to expect, as a part of the uncompressed one, by ResolutionID.
struct CompressionRatio {
    // The ratio sets how much memory ScanFrame asks for in advance; where a frame ends is decided
    // by its markers alone.
    int32_t resolutionId;
    uint32_t numerator;
    uint32_t denominator;
};
constexpr CompressionRatio kCompressionRatios[] = {
    {75, 1, 8}, {76, 5, 8}, {77, 5, 12}, {78, 1, 12}, {82, 1, 16}, {110, 1, 8}, {111, 5, 16},
};

// The uncompressed 8-bit frame size; 0 when the descriptor does not give it.
uint32_t uncompressedFrameSize(const mxf::FileDescriptor* descriptor)
{
    const auto* cdci_descriptor = dynamic_cast<const mxf::CDCIEssenceDescriptor*>(descriptor);
    MXF_REQUIRE(cdci_descriptor);
    // A descriptor without a component depth is taken as 8-bit.
    if (cdci_descriptor->haveComponentDepth() && cdci_descriptor->getComponentDepth() != 8)
        return 0;
    const uint32_t width = cdci_descriptor->haveStoredWidth() ? cdci_descriptor->getStoredWidth() : 0;
    const uint32_t height = cdci_descriptor->haveStoredHeight() ? cdci_descriptor->getStoredHeight() : 0;
    if (width == 0 || height == 0)
        return 0;
    const uint32_t h = cdci_descriptor->haveHorizontalSubsampling() ? cdci_descriptor->getHorizontalSubsampling() : 0;
    const uint32_t v = cdci_descriptor->haveVerticalSubsampling() ? cdci_descriptor->getVerticalSubsampling() : 0;
    const uint8_t layout = cdci_descriptor->haveFrameLayout() ? cdci_descriptor->getFrameLayout() : 0;
    // These two layouts count the stored height for two fields.
    const bool twoFields = cdci_descriptor->haveFrameLayout() && (layout == 1 || layout == 4);
    return cdciFrameSize({.horizontalSubsampling = h == 0 ? 1 : h,
                          .verticalSubsampling = v == 0 ? 1 : v,
                          .storedWidth = width,
                          .storedHeight = height,
                          .fieldFactor = twoFields ? 2u : 1u})
        .value_or(0);
}

} // namespace

VariableSizeEssenceParser::VariableSizeEssenceParser(std::unique_ptr<mxf::MxfFile> file, int64_t essenceLength,
                                                     const mxf::Ul& essenceContainerLabel, const mxf::Rational&,
                                                     const mxf::FileDescriptor* descriptor,
                                                     FrameOffsetIndexTableSegment* indexSegment)
    : RawEssenceParser(std::move(file), essenceLength, essenceContainerLabel)
    , mIndexTable(indexSegment)
{
    // The table belongs to the caller and must outlive the parser; the closing offset is added to
    // the caller's own object.
    if (mIndexTable) {
        // An index of one entry a frame without the closing one (as this system writes ProRes
        // tracks): the last frame ends with the essence.
        const int64_t entries = mIndexTable->getFrameOffsetCount();
        // Ten offsets with a duration of 10 lack the end of the last frame; adding the essence
        // length makes eleven. An unknown length of 0 fails the last test, so nothing is added.
        if (entries > 0 && entries == mIndexTable->indexDuration &&
            essenceLength > mIndexTable->getFrameOffset(entries - 1))
            mIndexTable->appendFrameOffset(essenceLength);
        mIndexComplete = true;
        // One offset more than there are frames: 11 offsets bound 10 frames.
        mDuration = std::max<int64_t>(0, mIndexTable->getFrameOffsetCount() - 1);
        return;
    }
    MXF_REQUIRE(essenceContainerLabel == kAvidMjpegClipWrapped);
    mOwnIndexTable = std::make_unique<FrameOffsetIndexTableSegment>();
    // With this first entry, the last offset in the table is at once the end of the frames
    // measured and the start of the next scan.
    mOwnIndexTable->appendFrameOffset(0);
    mIndexTable = mOwnIndexTable.get();

    const uint32_t uncompressedSize = uncompressedFrameSize(descriptor);
    const auto* picture = dynamic_cast<const mxf::GenericPictureEssenceDescriptor*>(descriptor);
    if (picture->haveItem("ResolutionID")) {
        mResolutionID = picture->get<int32_t>("ResolutionID");
    } else {
        mxfLog(LogLevel::Warning, "Missing Avid ResolutionID item in descriptor\n");
    }
    const auto ratio = std::find_if(std::begin(kCompressionRatios), std::end(kCompressionRatios),
                                    [this](const CompressionRatio& row) { return row.resolutionId == mResolutionID; });
    if (ratio == std::end(kCompressionRatios))
        mxfLog(LogLevel::Warning, "Unknown ResolutionID 0x%02x\n", unsigned(mResolutionID));
    else
        mFrameSizeHint = uint32_t(uint64_t(uncompressedSize) * ratio->numerator / ratio->denominator);
}

bool VariableSizeEssenceParser::Read(DynamicByteArray& data, uint32_t& sampleCount)
{
    if (mDuration >= 0 && mPosition >= mDuration)
        return false;
    // The frame's end is already known, so its bytes can be copied without scanning. File end
    // alone does not stop the read, because the last bytes may still wait in the parse buffer.
    if (mIndexTable->haveFrameOffset(mPosition + 1)) {
        const bool buffered = mParseBufferMark < mParseBuffer.getSize();
        if ((!buffered && FileAtEnd()) || !ReadIndexedFrame(data))
            return false;
    } else if (!BuildIndex(mPosition + 1, data)) {
        // A scan that meets the end of the essence completes the index and so the duration.
        return false;
    }
    sampleCount = 1;
    return true;
}

bool VariableSizeEssenceParser::ReadIndexedFrame(DynamicByteArray& data)
{
    const int64_t start = mIndexTable->getFrameOffset(mPosition);
    const int64_t end = mIndexTable->getFrameOffset(mPosition + 1);
    // Offsets of a damaged index may fall or point past the essence: no such frame is read.
    if (end < start || end > EssenceBytesAvailable() || end - start > std::numeric_limits<uint32_t>::max()) {
        mxfLog(LogLevel::Warning, "Frame %lld of the index table lies outside the essence\n", (long long)mPosition);
        return false;
    }
    const auto size = uint32_t(end - start);
    data.allocate(size);
    // Bytes read ahead by a scan come before the file's own position. For a frame of 6000 bytes
    // with 1000 left in the buffer, 1000 are copied from there and 5000 read from the file.
    const uint32_t fromBuffer = std::min(size, mParseBuffer.getSize() - mParseBufferMark);
    std::copy_n(mParseBuffer.getBytes() + mParseBufferMark, fromBuffer, data.getBytes());
    mParseBufferMark += fromBuffer;
    mParseBufferPosition = mParseBufferMark;
    if (mParseBufferMark == mParseBuffer.getSize())
        ResetParseBuffer();
    const uint32_t fromFile = size - fromBuffer;
    if (mFile->read(data.getBytes() + fromBuffer, fromFile) != fromFile) {
        mxfLog(LogLevel::Warning, "Failed to read frame indexed in the index table\n");
        // The buffer bytes are used up and the file has moved by now; seeking to the same frame
        // restores both.
        Seek(mPosition);
        return false;
    }
    data.setSize(size);
    mOffset += size;
    ++mPosition;
    return true;
}

bool VariableSizeEssenceParser::Seek(int64_t position)
{
    if (position < 0 || (mDuration >= 0 && position >= mDuration))
        return false;
    if (!mIndexTable->haveFrameOffset(position)) {
        if (mIndexComplete)
            return false;
        // Scanning forward is the way to an offset not yet known, and BuildIndex sets position and
        // offset itself. If the essence ends first, the result is false and the parser stands at
        // the end.
        return BuildIndex(position, mScratch);
    }
    const int64_t offset = mIndexTable->getFrameOffset(position);
    ResetParseBuffer();
    if (!mFile->seek(mEssenceStart + offset))
        return false;
    mPosition = position;
    mOffset = offset;
    return true;
}

int64_t VariableSizeEssenceParser::GetDuration()
{
    if (mDuration >= 0)
        return mDuration;
    // The scan moves the position, so it is kept here and restored below.
    const int64_t before = mPosition;
    // The count of offsets is the first position without one, so each round scans one more frame
    // until the scan fails.
    while (!mIndexComplete)
        BuildIndex(mIndexTable->getFrameOffsetCount(), mScratch);
    // When the old position equals the duration, Seek refuses it, but the scan has already left
    // the parser there.
    Seek(before);
    return mDuration;
}

// Extends the table until it holds the offset of `position`, leaving the parser at that frame.
// `data` ends up with the last frame scanned, which is the wanted one when Read asks for a single
// step. The first failed scan closes the table for good.
bool VariableSizeEssenceParser::BuildIndex(int64_t position, DynamicByteArray& data)
{
    MXF_REQUIRE(!mIndexTable->haveFrameOffset(position));
    if (mIndexComplete)
        return false;
    // Scanning has to resume at the last known offset. When the parser is already there, no seek
    // is made and the bytes read ahead stay in use.
    int64_t indexed_position = mIndexTable->getFrameOffsetCount() - 1;
    int64_t offset = mIndexTable->getFrameOffset(indexed_position);
    if (indexed_position != mPosition)
        MXF_REQUIRE(Seek(indexed_position));
    while (indexed_position < position) {
        if (!ScanFrame(data)) {
            // An incomplete last frame gets no offset and is not counted: offsets 0, 5000 and
            // 11000 give a duration of 2, whatever follows.
            mIndexComplete = true;
            mDuration = mIndexTable->getFrameOffsetCount() - 1;
            if (mPosition != mDuration) {
                const int64_t last = mIndexTable->getFrameOffset(mDuration);
                ResetParseBuffer();
                mFile->seek(mEssenceStart + last);
                mPosition = mDuration;
                mOffset = last;
            }
            return false;
        }
        // Frames of 5000 and 6000 bytes extend the table from 0 to 5000 and then 11000.
        offset += data.getSize();
        mIndexTable->appendFrameOffset(offset);
        ++indexed_position;
        // Each frame scanned is the current one until the next is scanned.
        mPosition = indexed_position;
        mOffset = offset;
    }
    return true;
}

// Drops the bytes read ahead and puts the scanner at the start of a frame. Used with a seek, it
// keeps half-read markers from being joined to bytes of another place.
void VariableSizeEssenceParser::ResetParseBuffer()
{
    mParseBuffer.setSize(0);
    mParseBufferPosition = 0;
    mParseBufferMark = 0;
    mScanState = kBetweenImages;
    mSecondImage = false;
    mMarkerSkip = 0;
    mHaveLengthByte1 = false;
}

// Gathers one frame into `data`, from the buffer mark up to the byte that completes the frame. The
// scanner state lives in members, so a marker or a segment split between two refills is still
// recognised. False means the data is broken or the essence has ended.
bool VariableSizeEssenceParser::ScanFrame(DynamicByteArray& data)
{
    if (mParseBuffer.getAllocatedSize() < kParseBufferSize) {
        mParseBuffer.allocate(kParseBufferSize);
        ResetParseBuffer();
    }
    data.setSize(0);
    if (mFrameSizeHint != 0 && data.getAllocatedSize() < mFrameSizeHint)
        data.allocate(mFrameSizeHint);
    // Essence bytes past the end of the element are not the clip's.
    const int64_t essenceEnd = mEssenceStart + EssenceBytesAvailable();
    for (;;) {
        while (mParseBufferPosition < mParseBuffer.getSize()) {
            // A marker segment's body is skipped whole, as far as the buffer holds it.
            if (mMarkerSkip > 0) {
                // The body is not examined because it may contain FF D9 by chance. A skip of 5000
                // bytes takes what the buffer holds and goes on after the refill.
                const uint32_t skip = std::min(mMarkerSkip, mParseBuffer.getSize() - mParseBufferPosition);
                mParseBufferPosition += skip;
                mMarkerSkip -= skip;
                if (mMarkerSkip == 0)
                    mScanState = kInImage;
                continue;
            }
            bool broken = false;
            const bool frameEnds = ScanByte(mParseBuffer.getBytes()[mParseBufferPosition++], broken);
            if (broken)
                return false;
            if (frameEnds) {
                data.append(mParseBuffer.getBytes() + mParseBufferMark, mParseBufferPosition - mParseBufferMark);
                // The bytes behind the mark belong to the next frame and stay for the next call.
                mParseBufferMark = mParseBufferPosition;
                return true;
            }
        }
        // The buffer is about to be overwritten, so its part of the unfinished frame is saved
        // first. A frame of 10000 bytes starting at the head of a full buffer arrives as 4096 +
        // 4096 + 1808.
        data.append(mParseBuffer.getBytes() + mParseBufferMark, mParseBufferPosition - mParseBufferMark);
        const int64_t left = essenceEnd - mFile->tell();
        // Clamping keeps a negative remainder from turning into a huge unsigned count.
        const auto want = uint32_t(std::clamp<int64_t>(left, 0, mParseBuffer.getAllocatedSize()));
        const size_t got = want == 0 ? 0 : mFile->read(mParseBuffer.getBytes(), want);
        mParseBuffer.setSize(uint32_t(got));
        mParseBufferPosition = 0;
        mParseBufferMark = 0;
        if (got == 0)
            return false;
    }
}

// Advances the JPEG scanner by one byte and returns true on the byte that completes a frame.
// `broken` is set when an image does not start with FF or a segment length is impossible.
bool VariableSizeEssenceParser::ScanByte(uint8_t byte, bool& broken)
{
    switch (mScanState) {
    case kBetweenImages:
        if (byte != 0xff)
            broken = true;
        else
            mScanState = kImageStart;
        return false;
    case kImageStart:
        // FF may be repeated as fill before D8, so it keeps this state.
        if (byte == 0xd8)
            mScanState = kInImage;
        else if (byte != 0xff)
            mScanState = kBetweenImages;
        return false;
    case kInImage:
        if (byte == 0xff)
            mScanState = kMarker;
        return false;
    case kMarker:
        if (byte == 0xd9) {
            mScanState = kBetweenImages;
            // With two images a frame, the first FF D9 sets mSecondImage and returns false; the
            // second returns true and clears it again.
            const bool frameEnds = oneImagePerFrame(mResolutionID) || mSecondImage;
            mSecondImage = !mSecondImage;
            return frameEnds;
        }
        // These codes have no length field: restart markers D0 to D7, 01, and the 00 that follows
        // an FF data byte. Reading a length after them would skip image data.
        if ((byte >= 0xd0 && byte <= 0xd7) || byte == 0x01 || byte == 0x00)
            mScanState = kInImage;
        else if (byte != 0xff) {
            mScanState = kMarkerSegment;
            mHaveLengthByte1 = false;
        }
        return false;
    default: // kMarkerSegment: the two length bytes, most significant first
        if (!mHaveLengthByte1) {
            // The bytes 01 and 0A give 0x0100 | 0x0A = 266, of which 264 are body to skip.
            mMarkerLength = uint16_t(byte << 8);
            mHaveLengthByte1 = true;
            return false;
        }
        mMarkerLength |= byte;
        // The length counts its own two bytes: less is no marker segment.
        if (mMarkerLength < 2) {
            broken = true;
            return false;
        }
        mMarkerSkip = mMarkerLength - 2u;
        // A segment without a body returns to the image here, since the skipping step in ScanFrame
        // runs for a count above 0.
        if (mMarkerSkip == 0)
            mScanState = kInImage;
        return false;
    }
}
