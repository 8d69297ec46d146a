#pragma once
// The probe of a CineForm stream's first sample, by which the readers learn the picture's output
// format before any frame is decoded: the sample's metadata names the pixel format it was
// recorded with, and a CineForm decoder is prepared for that format (or, for samples without it,
// for the first format that works). The decoder and the metadata reader stay open for the
// probe's lifetime, so that a reader with further steps (two-eye samples, rate and scan tags)
// can go on from them.

#include "sdk/cfhd/CfhdCodec.h"

#include <cstddef>
#include <cstdint>

class CineFormProbe {
public:
    CineFormProbe() = default;
    ~CineFormProbe();
    CineFormProbe(const CineFormProbe&) = delete;
    CineFormProbe& operator=(const CineFormProbe&) = delete;

    // Opens a decoder and a metadata reader over `sample` and prepares the decoder; false, with
    // a log line, when the sample cannot be read or no output format can be prepared. Call once.
    bool prepare(const uint8_t* sample, size_t size);

    // What the prepared decoder gives: 0 '2vuy', 1 'v210', 2 'r210'.
    int32_t pixelFormatIndex() const;
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    // The sample's channel count (2 for a two-eye sample).
    int32_t channels() const { return m_channels; }
    // The first byte of the sample's metadata tag `tag`; 0 when it has none.
    uint8_t tagByte(uint32_t tag) const;

    CFHD_DecoderRef decoder() const { return m_decoder; }
    CFHD_MetadataReaderRef metadata() const { return m_metadata; }

private:
    CFHD_DecoderRef m_decoder = nullptr;
    CFHD_MetadataReaderRef m_metadata = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint32_t m_format = 0;
    int32_t m_channels = 1;
};
