#pragma once
// The picture side of the stand-in's decoder: one libavcodec cfhd decoder, the picture of one
// coded sample (one eye's part of a stereo sample), and its packing into the output formats.

#include <cstddef>
#include <cstdint>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace cfhd {

class PictureDecoder {
public:
    PictureDecoder() = default;
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Decodes the sample's picture; false when it does not decode.
    bool decode(const uint8_t* sample, size_t size);
    int32_t width() const;
    int32_t height() const;
    // The last picture in `format` ('2vuy' or 'v210' from a YUV sample, 'r210' from an RGB
    // one), lines `pitch` bytes apart; false for another pairing.
    bool write(uint32_t format, uint8_t* output, int32_t pitch) const;

private:
    AVCodecContext* m_context = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
};

} // namespace cfhd
