#pragma once
// The long-GOP MPEG-2 coding engine of the XDCAM encoder: takes 8-bit 4:2:2 (Cb Y Cr Y)
// pictures and writes ISO/IEC 13818-2 access units to a byte stream, every GOP closed and
// opened by a sequence header. The coding itself is FFmpeg's libavcodec MPEG-2 encoder, set up
// from the values below.

#include "encode/ByteStreamFifo.h"

#include <cstdint>
#include <memory>

// The XDCAM flavours, chosen by quality.
enum class Mpeg2VideoType : int32_t {
    Xdcam25 = 32,   // 25 Mbit/s 4:2:0, 1440 x 1080
    Hd422 = 39,     // 50 Mbit/s 4:2:2
    Hd422_720 = 40, // 50 Mbit/s 4:2:2, 1280 x 720
    Ex = 41,        // 35 Mbit/s 4:2:0
    Ex720 = 43,     // 35 Mbit/s 4:2:0, 1280 x 720
};

struct Mpeg2EngineSettings {
    Mpeg2VideoType type = Mpeg2VideoType::Hd422;
    int32_t width = 0; // coded width: the pictures given are already this wide
    int32_t height = 0;
    int32_t frameRateCode = -1; // frame_rate_code of ISO/IEC 13818-2, 1 to 8
    int32_t gopLength = 12;
    bool progressive = false; // else interlaced, top field first
    bool dropFrame = false;
    uint32_t startFrame = 0; // GOP time code of the first picture, as a frame count
    bool insertMode = false; // bit rate lowered by 4 Mbit/s
};

class Mpeg2Engine {
public:
    virtual ~Mpeg2Engine() = default;

    // Null, logged, when the coder refuses the settings.
    static std::unique_ptr<Mpeg2Engine> create(const Mpeg2EngineSettings& settings, ByteStreamFifo& stream);

    // The bit rate a type is coded at, in bit/s, before any insert-mode reduction.
    static int64_t bitRateOf(Mpeg2VideoType type);

    // Codes one picture of Cb Y Cr Y lines `pitch` bytes apart; what the coder gives back goes
    // to the stream. False when the coder fails or the stream has no room.
    virtual bool putFrame(const uint8_t* data, int32_t pitch) = 0;
    // Codes the pictures still held back and writes them, and the sequence end, to the stream.
    virtual bool done() = 0;

protected:
    Mpeg2Engine() = default;
};
