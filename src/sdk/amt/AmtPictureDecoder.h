#pragma once
// One compressed picture decoded by FFmpeg's libavcodec into the uncompressed form an output
// description asks for: 8-bit 4:2:2 (Cb Y Cr Y) for "CT_UCHAR", the split 10-bit layout for
// "CT_10Bit_2_8" (a block of every sample's two low bits, four samples a byte from the top bits
// down, then a block of the eight high bits in which each four bytes hold their samples in the
// order b0 b3 b2 b1).
//
// The picture is stretched to the described width when it was coded narrower (DVCPRO HD), and
// fitted to the described lines: surplus lines leave from the top, missing ones are black lines
// above (NTSC DV codes 480 of 486). Descriptions give the lines of a field or of the whole
// picture; the decoded picture tells which.

#include "sdk/amt/AmtDescription.h"
#include "sdk/amt/AmtRegistry.h"

#include <cstdint>
#include <memory>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

class AmtPictureDecoder : public AmtObject {
public:
    enum class Codec { Dv, Jfif, AvcIntra };
    // 0, or the toolkit error code when the output description cannot be made.
    static int32_t create(Codec codec, const AmtDescription& output, std::unique_ptr<AmtPictureDecoder>& decoder);
    // The codec of a compressed description's "compressionType"; false when none is known.
    static bool codecOf(const AmtDescription& compressed, Codec& codec);
    ~AmtPictureDecoder() override;
    AmtPictureDecoder(const AmtPictureDecoder&) = delete;
    AmtPictureDecoder& operator=(const AmtPictureDecoder&) = delete;

    // Decodes one picture into picture(); 0 or an error code.
    int32_t decode(const uint8_t* data, int64_t size);
    const std::vector<uint8_t>& picture() const { return m_picture; }

private:
    AmtPictureDecoder() = default;
    bool convert(const AVFrame& frame);

    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scaler = nullptr;
    AmtDescription m_output;
    bool m_splitTenBit = false;
    std::vector<uint16_t> m_planes; // 10-bit Y, Cb, Cr at the output width
    std::vector<uint8_t> m_picture;
};
