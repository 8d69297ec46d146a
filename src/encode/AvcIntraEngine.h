#pragma once
// The AVC-Intra / XAVC Intra coding engine: takes 8-bit 4:2:2 or v210 pictures and writes
// Annex B access units, each opened by an access unit delimiter with a four-byte start code, to
// a byte stream. The coding itself is libx264's AVC-Intra mode; class 50 pictures are first
// squeezed to 1440 or 960 pixels and 4:2:0 as that class asks.

#include "base/ColourMatrix.h"
#include "encode/ByteStreamFifo.h"

#include <cstdint>
#include <memory>

// The engine's coding types, chosen by quality.
enum class AvcIntraType : int32_t {
    Class50 = 18,
    Class100 = 19,
    XavcCbg300 = 91,
    XavcCbg480 = 92,
};

struct AvcIntraSettings {
    AvcIntraType type = AvcIntraType::Class100;
    int32_t width = 0;
    int32_t height = 0;
    double fps = 0; // frames per second, with the decimal constants 23.98, 29.97 and 59.94
    bool interlaced = false;
    PictureColour colour{}; // what the stream's parameter sets declare
};

class AvcIntraEngine {
public:
    virtual ~AvcIntraEngine() = default;

    // Null, logged, when the coder refuses the settings (a size or rate the class does not
    // have, for one).
    static std::unique_ptr<AvcIntraEngine> create(const AvcIntraSettings& settings, ByteStreamFifo& stream);

    // Codes one picture (`v210` or 8-bit UYVY, lines `pitch` bytes apart); what the coder gives
    // back goes to the stream. False when the coder fails or the stream has no room.
    virtual bool putFrame(const uint8_t* data, int32_t pitch, bool v210) = 0;
    // Codes the pictures still held back and writes them to the stream.
    virtual bool done() = 0;

protected:
    AvcIntraEngine() = default;
};
