#pragma once
// One libavcodec cfhd coder with the library's sample layout: the pictures of one input format
// and size converted to the coder's planes, coded, and given the metadata chunk inside a
// container segment placed after the leading header segments.

#include "sdk/cfhd/CfhdSample.h"

#include <cstdint>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace cfhd {

struct CoderSettings {
    int32_t width = 0, height = 0;
    uint32_t inputFormat = 0;
    int32_t encodedFormat = 0;
    int32_t quality = 0;
};

class Coder {
public:
    Coder() = default;
    ~Coder();
    Coder(const Coder&) = delete;
    Coder& operator=(const Coder&) = delete;

    // False for an input format, encoded format or size the coder cannot take.
    bool prepare(const CoderSettings& settings);
    bool isPrepared() const { return m_context != nullptr; }
    // Codes one picture into `sample`.
    bool encode(const uint8_t* data, int32_t pitch, const std::vector<MetadataTuple>& metadata,
                std::vector<uint8_t>& sample);
    // Bytes of one input picture at `pitch`.
    size_t pictureBytes(int32_t pitch) const;
    const CoderSettings& settings() const { return m_settings; }

private:
    void convert(const uint8_t* data, int32_t pitch);

    CoderSettings m_settings;
    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    int64_t m_pts = 0;
};

} // namespace cfhd
