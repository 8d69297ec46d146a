#pragma once
// The common face of the parsers that cut an OP-Atom track file's one clip-wrapped essence
// element into frames. A parser owns the file, which it is given positioned at the first byte
// of the essence value; the position (next frame) and the byte offset of that frame within the
// essence move together on every Read and Seek.
//
// Parsers raise MxfException from their constructors when the file's metadata does not fit
// them; end of essence and short reads are not errors, Read returns false then.

#include "mxf/MxfFile.h"
#include "mxf/MxfTypes.h"
#include "readers/mxf_reader/DynamicByteArray.h"

#include <cstdint>
#include <memory>

class RawEssenceParser {
public:
    virtual ~RawEssenceParser();
    RawEssenceParser(const RawEssenceParser&) = delete;
    RawEssenceParser& operator=(const RawEssenceParser&) = delete;

    // Reads the next frame into `data` and its number of samples (1 for a picture, sample
    // frames for sound); false at the end of the essence.
    virtual bool Read(DynamicByteArray& data, uint32_t& sampleCount) = 0;
    virtual bool Seek(int64_t position) = 0;
    // The number of frames, worked out on first use.
    virtual int64_t GetDuration() = 0;
    // Only sound parsers, whose frames follow the picture rate, act on it.
    virtual void SetFrameRate(const mxf::Rational& frameRate);

    int64_t GetPosition() const { return mPosition; }
    int64_t GetOffset() const { return mOffset; }
    // The duration as last worked out; -1 while unknown.
    int64_t GetKnownDuration() const { return mDuration; }
    const mxf::Ul& GetEssenceContainerLabel() const { return mEssenceContainerLabel; }
    int64_t GetFilePosition() const { return mFile->tell(); }
    int64_t GetFileSize() const { return mFile->size(); }
    // Whether the duration is known and reached, or the file is at its end.
    bool IsEOF() const;
    // Up to `count` bytes of the essence from byte `offset`, fewer where the essence ends, without
    // moving the position; none past the end or on a read error.
    size_t ReadBytesAt(int64_t offset, uint8_t* data, size_t count) const;

protected:
    RawEssenceParser(std::unique_ptr<mxf::MxfFile> file, int64_t essenceLength, const mxf::Ul& essenceContainerLabel);

    // The essence bytes there are: from the essence start to the end of the file, or the
    // essence length when it is known and smaller.
    int64_t EssenceBytesAvailable() const;
    bool FileAtEnd() const;
    // Reads `count` bytes into a fresh block of `data`. A short read moves the file back to
    // where it was, fixes the duration at the current position and returns false.
    bool ReadFrameBytes(DynamicByteArray& data, uint32_t count);

    std::unique_ptr<mxf::MxfFile> mFile;
    int64_t mEssenceLength;
    mxf::Ul mEssenceContainerLabel;
    int64_t mEssenceStart;
    int64_t mPosition = 0;
    int64_t mDuration = -1;
    int64_t mOffset = 0;
};
