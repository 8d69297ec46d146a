#pragma once
// The H.264 picture decoder that the readers of long-GOP H.264 clips drive: samples go in in
// decoding order, pictures come out in display order as 8-bit 4:2:2 rows (Cb Y Cr Y) at the
// size the reader asks for. Input is either an Annex B byte stream (start codes) or the
// samples of a movie track (4-byte big-endian NAL lengths) with the track's 'avcC' record.
// One reader thread drives a decoder; the implementations differ only in the engine below.

#include <cstdint>

class h264base {
public:
    // Results of decode().
    static constexpr int kPictureReady = 0;
    static constexpr int kNeedMoreInput = 1;
    static constexpr int kFailed = 2;

    virtual ~h264base() = default;

    // Prepares for a stream whose pictures are delivered at width x height. With
    // length-prefixed input `config` is the 'avcC' body; with Annex B input the parameter sets
    // are taken from `firstFrame` and `config` is not read. False when no parameter set can be
    // had from them, or the engine cannot start.
    virtual bool init(const uint8_t* config, int configSize, int width, int height, const uint8_t* firstFrame,
                      int firstFrameSize) = 0;
    // One sample; null or size 0 drains what the decoder holds back. kPictureReady when a
    // decoded picture waits, kNeedMoreInput when none does, kFailed when the data is refused.
    virtual int decode(const uint8_t* data, int size) = 0;
    // Discards the oldest waiting picture.
    virtual void dropFrame() = 0;
    // Writes the oldest waiting picture as rows of dstPitch bytes and removes it; false when no
    // picture waits or it cannot be packed.
    virtual bool getFrame(uint8_t* dst, int dstPitch) = 0;
    virtual void close() = 0;
    // The stream is coded as fields or interlaced frames.
    virtual bool isInterlaced() const = 0;
    // Forgets the waiting pictures and restarts at the stored parameter sets, to continue from a
    // random access point.
    virtual void flush() = 0;
    // Replaces the stored parameter sets (Annex B).
    virtual void setHeader(const uint8_t* data, int size) = 0;

protected:
    h264base() = default;
    h264base(const h264base&) = delete;
    h264base& operator=(const h264base&) = delete;
};
