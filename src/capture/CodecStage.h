#pragma once
// The codec stage of the processing chain: its workers each own one encoder, route the frame's
// audio and encode its picture into a compressed buffer of the encode manager's allocator.
// Encoders that hold pictures back (long-GOP) answer later; each answer belongs to the oldest
// picture the worker holds, so the stage still hands frames on in order.

#include "capture/ProcessingChain.h"

#include "encode/TessarayEncoderParams.h"
#include "encode/TessarayVideoEncoder.h"

#include <deque>
#include <memory>
#include <string>

class NV12BurnIn;
class TessarayAllocator;
class TessarayAudioRoutingHelper;

class TessarayEncodeMgrImpl::CodecMgr final : public ProcessorMgr {
public:
    CodecMgr(const TessarayEncoderParams& params, std::shared_ptr<TessarayAllocator> encodedAllocator,
             TSYThreadPool& pool);

    // Frame 0 gets the take's thumbnail; every frame gets an empty compressed buffer.
    void push(std::shared_ptr<EncodeFrame> frame) override;
    // Long-GOP encoders start a new run after a pause: reset now when idle, else when the
    // last busy worker completes.
    void pause() override;
    void complete(TessarayEvent* handle) override;

private:
    bool isLongGop() const;
    void resetWorkers();

    const TessarayEncoderParams m_params;
    std::shared_ptr<TessarayAllocator> m_encodedAllocator;
    bool m_pausePending = false;
};

class TessarayEncodeMgrImpl::Codec final : public Processor {
public:
    // `logPrefix` names the encode manager: "EncodeMgr[channel:encoder] (name)". `burnIn` (may be
    // null) is the texts an H.264 encoder draws into its pictures.
    Codec(const TessarayEncoderParams& params, bool insertRecording, std::string logPrefix,
          std::shared_ptr<TessarayAllocator> audioAllocator, std::shared_ptr<NV12BurnIn> burnIn = nullptr);
    ~Codec() override;

    // Makes and opens the encoder; false (frames then pass unencoded) when that fails.
    bool init() override;
    void close() override;
    void drain() override;
    bool reset() override;
    void process() override;

private:
    const TessarayEncoderParams m_params;
    const bool m_insertRecording;
    const std::string m_logPrefix;
    std::shared_ptr<TessarayVideoEncoder> m_encoder;
    std::deque<std::shared_ptr<EncodeFrame>> m_pending; // given to the encoder, not answered yet
    std::unique_ptr<TessarayAudioRoutingHelper> m_router;
    std::shared_ptr<NV12BurnIn> m_burnIn;
};
