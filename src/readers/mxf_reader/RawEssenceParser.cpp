/*
 * Keeps what the frame parsers share: the file, the start of the essence and the counters for
 * position, offset and duration. Offsets count from that start, so each file access adds it.
 */
#include "readers/mxf_reader/RawEssenceParser.h"

#include "mxf/MxfLog.h"

#include <algorithm>

RawEssenceParser::RawEssenceParser(std::unique_ptr<mxf::MxfFile> file, int64_t essenceLength,
                                   const mxf::Ul& essenceContainerLabel)
    : mFile(std::move(file))
    , mEssenceLength(essenceLength)
    , mEssenceContainerLabel(essenceContainerLabel)
{
    // Must come before tell(), which needs a file.
    MXF_REQUIRE(mFile);
    mEssenceStart = mFile->tell();
}

RawEssenceParser::~RawEssenceParser() = default;

void RawEssenceParser::SetFrameRate(const mxf::Rational&) {}

bool RawEssenceParser::IsEOF() const
{
    return (mDuration >= 0 && mPosition >= mDuration) || FileAtEnd();
}

int64_t RawEssenceParser::EssenceBytesAvailable() const
{
    const int64_t toFileEnd = std::max<int64_t>(0, mFile->size() - mEssenceStart);
    // A length of 0 stands for unknown, and the file's end is then the limit.
    return mEssenceLength > 0 ? std::min(toFileEnd, mEssenceLength) : toFileEnd;
}

size_t RawEssenceParser::ReadBytesAt(int64_t offset, uint8_t* data, size_t count) const
{
    const int64_t available = EssenceBytesAvailable();
    if (offset < 0 || offset >= available)
        return 0;
    return mFile->readAt(mEssenceStart + offset, data, size_t(std::min<int64_t>(int64_t(count), available - offset)));
}

bool RawEssenceParser::FileAtEnd() const
{
    return mFile->tell() >= mFile->size();
}

bool RawEssenceParser::ReadFrameBytes(DynamicByteArray& data, uint32_t count)
{
    data.allocate(count);
    const size_t got = mFile->read(data.getBytes(), count);
    if (got != count) {
        // Stepping back keeps the file in line with mOffset, which has not moved; the duration set
        // next makes IsEOF true.
        mFile->skip(-int64_t(got));
        mDuration = mPosition;
        return false;
    }
    data.setSize(count);
    return true;
}
