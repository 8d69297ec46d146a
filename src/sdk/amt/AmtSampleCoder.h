#pragma once
// One toolkit stream's coder: the uncompressed samples its input description announces, coded
// by FFmpeg's libavcodec into the compressed format its output description names.
//
// Input samples are 8-bit 4:2:2 lines (Cb Y Cr Y) of the input width, or the 10-bit two-plus-
// eight layout when the input description says "CT_10Bit_2_8"; the number of lines follows from
// the sample's size. The picture is squeezed to the coded width when the format stores fewer
// pixels a line (DVCPRO HD), loses its surplus top lines when it has more than the format
// codes (NTSC DV codes 480 of 486) and gets black lines above when it has fewer (the D-10
// raster above a picture with its vertical-interval lines).
// The planes are written straight into frames of the coder's own buffer pool, laid out as the
// coder's own pictures, which the MPEG and JPEG coders then code without copying them first; a
// squeezed picture goes through the cache a band of lines at a time on its way to the planes.
//
// Samples are coded on the coder's own message thread, never on the caller's, whose stack may be
// too small for FFmpeg's coders; samples of one coder are coded one at a time.

#include "sdk/amt/AmtDescription.h"
#include "sdk/amt/AmtRegistry.h"

#include <cstdint>
#include <memory>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

class AmtSampleCoder : public AmtObject {
public:
    // 0, or the toolkit error code when the pair of descriptions cannot be coded.
    static int32_t create(const AmtDescription& compressed, const AmtDescription& uncompressed,
                          std::unique_ptr<AmtSampleCoder>& coder);
    ~AmtSampleCoder() override;
    AmtSampleCoder(const AmtSampleCoder&) = delete;
    AmtSampleCoder& operator=(const AmtSampleCoder&) = delete;

    // Codes one sample and hands each coded sample to `write`, both on the coder's thread; 0 or
    // an error code.
    int32_t process(const uint8_t* data, int32_t size, int (*write)(const void*, int32_t));

    int codedWidth() const { return m_codedWidth; }
    int codedLines() const { return m_codedLines; }

private:
    class CodingThread;

    AmtSampleCoder() = default;
    int32_t code(const uint8_t* data, int32_t size, int (*write)(const void*, int32_t));
    // Points m_frame at a frame free for the next picture.
    bool takeFrame();
    // One line of 8-bit 4:2:2 pairs of the coded width into line `y` of the frame's planes.
    void splitLine(const uint8_t* line, int y);
    bool fillFrame(const uint8_t* uyvy, int lines);
    bool fitToConstantSize();

    AVCodecContext* m_context = nullptr;
    static constexpr size_t kMaxFrames = 3;
    std::vector<AVFrame*> m_frames;
    AVFrame* m_frame = nullptr; // the one of m_frames the picture goes into
    AVPacket* m_packet = nullptr;
    int m_inputWidth = 0;
    bool m_twoPlusEight = false;
    int m_codedWidth = 0;
    int m_codedLines = 0;
    bool m_interlaced = false, m_topFieldFirst = false;
    int m_quality = 0; // fixed quantiser scale, 0 for rate-controlled formats
    int64_t m_constantFrameBytes = 0; // of every coded picture, 0 when the size varies
    int64_t m_pts = 0;
    static constexpr int kSqueezeBandLines = 64; // 184 KB of DVCPRO HD lines
    std::vector<uint8_t> m_squeezed; // one band of squeezed lines
    std::unique_ptr<CodingThread> m_thread;
};
