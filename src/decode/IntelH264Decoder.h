#pragma once
// The H.264 decoder on Intel's media runtime: samples are appended, as Annex B, to a 4 MiB
// bitstream that the session consumes; each decode that finishes a picture leaves it on an
// NV12 surface in system memory until getFrame() packs it or dropFrame() forgets it. flush()
// makes the next decode restart the bitstream at the parameter sets.

#include "decode/H264Base.h"
#include "decode/H264PicturePacker.h"
#include "decode/MfxDecodeSession.h"

#include <functional>
#include <memory>
#include <vector>

class h264decoder final : public h264base {
public:
    using SessionOpener = std::function<std::unique_ptr<MfxDecodeSession>()>;
    static constexpr uint32_t kBitstreamSize = 0x400000;

    explicit h264decoder(bool annexB, SessionOpener open = openMfxDecodeSession);
    ~h264decoder() override;

    bool init(const uint8_t* config, int configSize, int width, int height, const uint8_t* firstFrame,
              int firstFrameSize) override;
    int decode(const uint8_t* data, int size) override;
    void dropFrame() override { m_output = -1; }
    bool getFrame(uint8_t* dst, int dstPitch) override;
    void close() override;
    bool isInterlaced() const override { return m_info.picStruct != 1; }
    void flush() override { m_headerPending = true; }
    void setHeader(const uint8_t* data, int size) override;

private:
    // Appends to the unread bytes; false when they would not fit.
    bool append(const uint8_t* data, size_t size);
    int firstFreeSurface() const;

    bool m_annexB;
    SessionOpener m_open;
    std::unique_ptr<MfxDecodeSession> m_session;
    MfxDecodeFrameInfo m_info;
    int m_surfaces = 0;
    int m_output = -1;
    std::vector<uint8_t> m_buffer; // the bitstream's bytes
    MfxBitstream m_stream;
    std::vector<uint8_t> m_converted;
    std::vector<uint8_t> m_header;
    bool m_headerPending = true;
    H264PicturePacker m_packer;
};
