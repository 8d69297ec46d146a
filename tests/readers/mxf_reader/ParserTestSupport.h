#pragma once
// Descriptors and essence for the parser tests: a header metadata with Avid's extensions to
// hold the descriptors, and memory files whose essence starts after a few bytes of lead-in, as
// a track file's essence starts after its key and length.

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidHeaderMetadata.h"
#include "mxf/IndexTableSegment.h"
#include "mxf/MxfFile.h"
#include "mxf/MxfLog.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

constexpr int64_t kLeadIn = 24;

// Bytes 0, 1, 2, ... (mod 251) so that a frame read from the wrong place shows.
inline Bytes countingBytes(size_t count, uint8_t first = 0)
{
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t((first + i) % 251);
    return bytes;
}

// An index entry of a frame that can be decoded on its own, at `offset` in the essence.
inline mxf::IndexEntry randomAccessEntry(uint64_t offset)
{
    mxf::IndexEntry entry;
    entry.flags = mxf::kIndexRandomAccess;
    entry.streamOffset = offset;
    return entry;
}

// A memory file of `essence` after kLeadIn bytes, positioned at the essence.
inline std::unique_ptr<mxf::MxfFile> essenceFile(const Bytes& essence)
{
    // Copied in after the lead-in: g++ 12 at -O2 takes an insert into a vector this short for an
    // overflow and warns.
    Bytes bytes(size_t(kLeadIn) + essence.size(), 0xee);
    std::copy(essence.begin(), essence.end(), bytes.begin() + kLeadIn);
    auto file = mxf::MxfFile::openMemory(std::move(bytes));
    file->seek(kLeadIn);
    return file;
}

struct Descriptors {
    mxf::AvidHeaderMetadataEx header;

    mxf::AvidCDCIEssenceDescriptor* cdci()
    {
        return mxf::setAs<mxf::AvidCDCIEssenceDescriptor>(header.createSet("CDCIEssenceDescriptor"));
    }
    mxf::GenericSoundEssenceDescriptor* sound(uint32_t bits, uint32_t channels)
    {
        auto* descriptor = mxf::setAs<mxf::GenericSoundEssenceDescriptor>(header.createSet("WaveAudioDescriptor"));
        descriptor->setAudioSamplingRate({48000, 1});
        descriptor->setQuantizationBits(bits);
        descriptor->setChannelCount(channels);
        return descriptor;
    }
};

// The message of the MxfException that `run` throws.
inline std::string mxfErrorOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const mxf::MxfException& error) {
        return error.what();
    }
    return "no error";
}
