#pragma once
// The AVC-Intra and XAVC Intra decoding stream: one access unit in, one v210 picture out,
// decoded by libavcodec's H.264 decoder. Class 100 and XAVC pictures (planar 4:2:2, 10-bit) are
// packed as they are. Class 50 pictures (4:2:0, coded 1440 or 960 wide) are brought to their
// display width 1920 or 1280 and to 4:2:2: every run of three coded samples s0, s1, s2 of a line
// becomes s0, s1, s2 and (s0 + s1 + 2 s2) / 4, and lines 2k and 2k + 1 share chroma line k.

#include <cstddef>
#include <cstdint>
#include <memory>

class RoviAVCIdecoder {
public:
    // The stream is made here and lives as long as the object; `xavc` marks XAVC streams.
    explicit RoviAVCIdecoder(bool xavc);
    ~RoviAVCIdecoder();
    RoviAVCIdecoder(const RoviAVCIdecoder&) = delete;
    RoviAVCIdecoder& operator=(const RoviAVCIdecoder&) = delete;

    // Decodes one access unit into `lines` lines of v210 at the pitch of `width` pixels. False,
    // with nothing promised of the destination, when the stream could not be made, the unit
    // does not decode cleanly, or its picture is not one of the formats above at `width` x
    // `lines` (display size).
    bool decode(const uint8_t* data, size_t size, uint8_t* destination, int32_t width, int32_t lines);

    bool isXavc() const { return m_xavc; }
    // Whether the first picture decoded was coded progressive; false before one was.
    bool isProgressive() const { return m_progressive; }

private:
    struct Stream;
    bool m_xavc;
    bool m_progressive = false;
    bool m_sawPicture = false;
    std::unique_ptr<Stream> m_stream;
};
