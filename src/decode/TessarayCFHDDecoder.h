#pragma once
// CineForm samples into pictures through the CineForm library. The library's decoder is set up
// by the first sample after `open`, in the pixel format the sample says it was recorded with
// (r210 for RGB10, v210 for YUV10 mono, 2vuy otherwise); a set-up that fails is tried again
// with the next sample. The sample's timecode and GPS position are read from its metadata.

#include "decode/TessarayVideoDecoder.h"

#include "sdk/cfhd/CfhdCodec.h"

class TessarayCFHDDecoder : public TessarayVideoDecoder {
public:
    // `eye` 2 gives the right eye of stereo samples, 3 both, anything else the left (eye 1).
    TessarayCFHDDecoder(int32_t width, int32_t height, TessarayPixelFormat_t pixelFormat, int32_t eye);
    ~TessarayCFHDDecoder() override;

    TessarayResult open() override;
    TessarayResult close() override;
    // A null destination only sets the decoder up, or reads the sample's metadata.
    TessarayResult decode(const uint8_t* data, uint64_t size, uint8_t* destination) override;
    // The sample's channel count (2 for stereo); 0 when closed.
    int32_t getNumChannels() override { return m_channels; }
    // Type 1, the timecode text, of the last sample given to `decode`.
    TessarayResult getStringMetadata(int32_t type, std::string& out) override;
    // Types 2, 3 and 4, the GPS longitude, latitude and altitude as float bits.
    TessarayResult getIntMetadata(int32_t type, uint32_t& out) override;

    uint32_t framesDecoded() const { return m_framesDecoded; }

private:
    TessarayResult prepare(const uint8_t* data, uint64_t size);
    TessarayResult readSampleMetadata(const uint8_t* data, uint64_t size);
    // The tuple `tag` of the last sample's metadata; null when absent.
    const uint8_t* findTag(uint32_t tag, uint32_t& length) const;

    CFHD_DecoderRef m_decoder = nullptr;
    CFHD_MetadataReaderRef m_metadata = nullptr;
    bool m_isOpen = false;
    bool m_isPrepared = false;
    uint32_t m_framesDecoded = 0;
    int32_t m_decodePitch = 0;
    int32_t m_actualWidth = 0;
    int32_t m_actualHeight = 0;
    uint32_t m_actualFormat = 0;
    int32_t m_channels = 0;
    int32_t m_videoSelect;
    int32_t m_stereoMix = 0;
};
