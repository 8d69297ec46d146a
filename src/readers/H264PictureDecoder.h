#pragma once
// Decodes the H.264 samples of a movie track (length-prefixed NAL units, configured by the
// track's 'avcC') into 8-bit 4:2:2 pictures in Cb Y Cr Y order, one picture per call that
// yields one, the oldest first. Pictures of another size than the track's are scaled to it.
// It stands on libavcodec's decoder.

#include <cstdint>
#include <memory>
#include <span>

class H264PictureDecoder {
public:
    enum Result { PictureReady = 0, NeedMoreInput = 1, Failed = 2 };

    H264PictureDecoder();
    ~H264PictureDecoder();
    H264PictureDecoder(const H264PictureDecoder&) = delete;
    H264PictureDecoder& operator=(const H264PictureDecoder&) = delete;

    // Opens the decoder for pictures of width x height and decodes `firstSample` to learn the
    // scan; false when the configuration or the sample cannot be decoded.
    bool init(std::span<const uint8_t> avcConfig, int32_t width, int32_t height, std::span<const uint8_t> firstSample);
    // The first sample's pictures are coded as fields or interlaced frames.
    bool isInterlaced() const;
    // One sample; empty input drains the pictures the decoder holds back.
    Result decode(std::span<const uint8_t> sample);
    // Forgets every picture and sample given, to restart at a sync sample.
    void flush();
    // Discards the oldest ready picture.
    void dropFrame();
    // Writes the oldest ready picture as height lines of `pitch` bytes and discards it; false
    // when none is ready.
    bool getFrame(uint8_t* destination, int32_t pitch);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
