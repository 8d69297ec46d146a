#pragma once
// The encoder of AVC-Intra 50 and 100 and XAVC Intra (CBG 300 and 480) recordings. Pictures go
// to the coding engine; its byte stream is cut into access units at the access unit
// delimiters, and each unit completes the oldest output buffer still waiting, so buffers are
// completed in the order they were given. The coder holds pictures back, so the first calls
// normally answer 2 and a call with no picture drains the rest at the end.
//
// For the Avid OP-Atom wrappers the 512 bytes of parameter sets that follow each delimiter
// are left out: those files carry the parameter sets in their descriptor instead.

#include "encode/AccessUnitCollector.h"
#include "encode/AvcIntraEngine.h"
#include "encode/TessarayEncoderParams.h"
#include "encode/TessarayVideoEncoder.h"

#include <deque>
#include <memory>

class TessarayRoviAVCIEncoder final : public TessarayVideoEncoder {
public:
    explicit TessarayRoviAVCIEncoder(const TessarayEncoderParams& params);
    ~TessarayRoviAVCIEncoder() override;

    // Starts the engine once; false when it cannot be made for this format. Refuses `async`.
    bool open(bool async) override;
    // Lets go of the engine and forgets the waiting buffers without completing them.
    void close() override;

    // 1 when the oldest waiting buffer was completed, 2 when no unit is complete yet, 0 when
    // not open or the picture was refused (the buffer keeps waiting for a later unit). Null
    // `data` drains the engine into the waiting buffers and answers 0. The caller keeps each
    // buffer it passes alive until it is completed or the encoder is closed.
    int encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize, int32_t frameNumber,
                  const std::string& timecodeText, int64_t captureTime) override;

    AvcIntraType engineType() const;
    // The engine's frames per second for this recording.
    double engineFps() const;

private:
    bool deliver(const uint8_t* unit, size_t size);
    void drain();
    void releaseEngine();

    TessarayEncoderParams m_params;
    std::unique_ptr<ByteStreamFifo> m_stream;
    std::unique_ptr<AccessUnitCollector> m_collect;
    std::unique_ptr<AvcIntraEngine> m_engine;
    std::deque<TessarayFrameBuffer*> m_pending; // oldest first
    bool m_started = false;
};
