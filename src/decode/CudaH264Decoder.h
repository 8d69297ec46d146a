#pragma once
// The GPU H.264 decoder: the CUVID parser is fed Annex B packets and calls back on the feeding
// thread; each picture it displays joins a display queue, and getFrame() maps the oldest one,
// copies its NV12 surface to host memory and packs it (scaled when the coded width or the
// displayed height is not the target's). The decoder engine is made once, at the first
// sequence header; later ones change nothing.

#include "decode/CuvidDevice.h"
#include "decode/H264Base.h"
#include "decode/H264PicturePacker.h"

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class CudaH264Decoder final : public h264base, private CuvidParserClient {
public:
    // `device` null (no driver) makes a decoder whose init fails.
    CudaH264Decoder(bool annexB, std::unique_ptr<CuvidDevice> device);
    ~CudaH264Decoder() override;

    bool init(const uint8_t* config, int configSize, int width, int height, const uint8_t* firstFrame,
              int firstFrameSize) override;
    int decode(const uint8_t* data, int size) override;
    void dropFrame() override;
    bool getFrame(uint8_t* dst, int dstPitch) override;
    void close() override {}
    bool isInterlaced() const override { return m_interlaced; }
    void flush() override;
    void setHeader(const uint8_t* data, int size) override;

private:
    int handleSequence(const CuvidSequence& format) override;
    int handleDecodePicture(const CuvidPicture* picture) override;
    int handleDisplayPicture(const CuvidDisplay& display) override;
    bool parse(const uint8_t* data, size_t size, bool endOfStream);
    void clearQueue();

    std::unique_ptr<CuvidDevice> m_device;
    bool m_parser = false;
    bool m_decoder = false; // made at the first sequence header
    std::vector<uint8_t> m_header;
    std::vector<uint8_t> m_converted; // a length-prefixed sample in Annex B form
    std::deque<CuvidDisplay> m_displayQueue;
    std::mutex m_queueLock;
    uint8_t* m_host = nullptr;
    size_t m_hostSize = 0;
    bool m_interlaced = false;
    bool m_annexB;
    int32_t m_codedWidth = 0, m_codedHeight = 0, m_displayHeight = 0;
    H264PicturePacker m_packer;
};
