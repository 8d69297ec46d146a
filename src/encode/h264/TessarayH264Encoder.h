#pragma once
// The video encoder for H.264 (codes h264 and h264_gpu): converts each picture to NV12, draws
// the burn-in, scales it to the preset's size, and codes it with one of the H.264 engines,
// started on the first picture. Output buffers are completed strictly in the order they were
// given, each with its size, key-frame flag, composition offset and the stream's 'avcC' record
// (none for the Avid proxy presets, whose Annex B pictures carry their parameter sets). The
// full-raster SD presets (1404 to 1409) deinterlace 8-bit pictures first.

#include "codec/deinterlace/Deinterlacer.h"
#include "encode/TessarayEncoderParams.h"
#include "encode/TessarayVideoEncoder.h"
#include "encode/h264/EmbeddedEncoder.h"
#include "encode/h264/H264BurnIn.h"
#include "encode/h264/H264EngineChoice.h"
#include "video/TessarayCSC.h"

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class TessarayH264Encoder final : public TessarayVideoEncoder {
public:
    explicit TessarayH264Encoder(const TessarayEncoderParams& params,
                                 H264EngineSetup setup = H264EngineSetup::standard());
    ~TessarayH264Encoder() override;

    // False for parameters without an H.264 form (pixel format, raster or rate).
    bool open(bool async) override;
    // Ends the stream in the engine and drops it; buffers still pending are left unfilled.
    void close() override;
    // 1 when the oldest pending output buffer was completed, 2 when the picture was taken and no
    // buffer is complete yet, 0 otherwise. Null data drains the engine into the pending
    // buffers and closes the encoder.
    int encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize, int32_t frameNumber,
                  const std::string& timecodeText, int64_t captureTime) override;

    // Text drawn into every picture before it is scaled; null for none.
    void setBurnIn(std::shared_ptr<NV12BurnIn> burnIn) { m_burnIn = std::move(burnIn); }

    // The engine running, when started.
    std::optional<H264EngineKind> engineKind() const { return m_engine ? std::optional(m_engineKind) : std::nullopt; }

private:
    struct Planes {
        std::shared_ptr<uint8_t> luma, chroma;
        int32_t width = 0, height = 0;
    };
    static Planes makePlanes(int32_t width, int32_t height);

    // One picture (null: drain and close) into the engine; `output` null queues no buffer.
    int encodePicture(const uint8_t* data, TessarayFrameBuffer* output);
    int deinterlaceAndEncode(const uint8_t* data, TessarayFrameBuffer& output);
    // A copy of a given picture for the deinterlacer, in a block the deinterlacer no longer holds.
    std::shared_ptr<TessarayVideoFrameBuffer> deinterlaceCopy(const uint8_t* data);
    bool start();
    void scale(embedded_encoder::Picture& picture);
    // Completes the oldest pending buffer with an engine output.
    void complete(const embedded_encoder::Output& output);

    TessarayEncoderParams m_params;
    H264EngineSetup m_setup;
    bool m_valid = false; // the parameters have an H.264 form
    std::unique_ptr<embedded_encoder::encoder> m_engine;
    H264EngineKind m_engineKind = H264EngineKind::X264;
    std::optional<TessarayCSC> m_converter;
    std::deque<TessarayFrameBuffer*> m_pending; // oldest first
    Planes m_fullPlanes, m_scaledPlanes;
    int32_t m_codedWidth = 0, m_codedHeight = 0, m_sarWidth = 0, m_sarHeight = 0;
    std::shared_ptr<const uint8_t[]> m_codecPrivate;
    uint64_t m_codecPrivateSize = 0;
    int64_t m_decodeTime = 0; // in 1 / i_fps_num seconds
    int64_t m_frameDuration = 0;
    bool m_progressive = true;
    std::shared_ptr<NV12BurnIn> m_burnIn;
    std::unique_ptr<deinterlacer> m_deinterlacer;
    std::vector<std::shared_ptr<TessarayVideoFrameBuffer>> m_deinterlaceCopies; // reused once let go
    std::deque<TessarayFrameBuffer*> m_deinterlacePending; // given with pictures still in the deinterlacer
};
