#pragma once
// The H.264 decoder that runs on every machine: libavcodec's decoder on slice threads, fed the
// Annex B form of the stream. Pictures are counted out one per decode() call that yields one,
// so a reader that counts results counts each picture once.

#include "decode/H264Base.h"

#include <memory>

class SoftwareH264Decoder final : public h264base {
public:
    explicit SoftwareH264Decoder(bool annexB);
    ~SoftwareH264Decoder() override;

    bool init(const uint8_t* config, int configSize, int width, int height, const uint8_t* firstFrame,
              int firstFrameSize) override;
    int decode(const uint8_t* data, int size) override;
    void dropFrame() override;
    bool getFrame(uint8_t* dst, int dstPitch) override;
    void close() override;
    bool isInterlaced() const override;
    void flush() override;
    void setHeader(const uint8_t* data, int size) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
