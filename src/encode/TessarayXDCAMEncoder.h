#pragma once
// The encoder of XDCAM HD 422 and XDCAM EX recordings: long-GOP MPEG-2 from 8-bit 4:2:2
// pictures. Pictures go to the MPEG-2 engine (the 1440-wide presets squeezed to 1440 first,
// field by field when interlaced); its byte stream is cut into one access unit per picture at
// the picture start codes and sequence headers, and each unit completes the oldest output
// buffer still waiting, with its key-frame flag (a closed GOP's first unit) and composition
// offset. The coder holds pictures back: the first calls answer 2, and a call with no picture
// drains the rest at the end. The insert writers make it with `insertMode`, which lowers the
// bit rate by 4 Mbit/s.

#include "encode/AccessUnitCollector.h"
#include "encode/Mpeg2Engine.h"
#include "encode/TessarayEncoderParams.h"
#include "encode/TessarayVideoEncoder.h"

#include <deque>
#include <memory>
#include <vector>

// The engine's values for a recording starting at `start`.
Mpeg2EngineSettings xdcamEngineSettings(const TessarayEncoderParams& params, TessarayTimecode start, bool insertMode);

// Where the access unit at `data` ends: before the next picture start code or sequence header
// (a unit opened by a sequence header holds it, its extensions and the GOP header); 0 when that
// is not in the `size` bytes yet.
size_t xdcamAccessUnitEnd(const uint8_t* data, size_t size);

class TessarayXDCAMEncoder final : public TessarayVideoEncoder {
public:
    TessarayXDCAMEncoder(const TessarayEncoderParams& params, bool insertMode);
    ~TessarayXDCAMEncoder() override;

    void getMode(int32_t* mode) override { *mode = kModeSync; }
    // True while the engine is not started; it starts with the first picture.
    bool open(bool async) override;
    // Drains and lets go of the engine; waiting buffers are forgotten, not completed.
    void close() override;

    // 1 when the oldest waiting buffer was completed, 2 when a picture was taken and no unit is
    // complete yet (or the engine could not be made or refused it), 0 when there was no block
    // for the unit, which is then lost. Null `data` drains the engine into the waiting buffers and answers 0. The caller
    // keeps each buffer it passes alive until it is completed or the encoder is closed.
    int encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize, int32_t frameNumber,
                  const std::string& timecodeText, int64_t captureTime) override;

    // The insert writers code GOPs as long as those of the recording they change; 0 (the
    // default) keeps the length of the rate. Takes effect at the first picture.
    void setGopLength(int32_t frames) { m_gopLength = frames; }

    // Ticks of one frame in the composition offsets: 1001 at the 1000/1001 rates, else 1000.
    int32_t tickDenominator() const { return m_tickDenominator; }

private:
    void start(const std::string& timecodeText);
    const uint8_t* squeeze(const uint8_t* data);
    bool finishBuffer(const uint8_t* unit, size_t size);
    void drain();
    void releaseEngine();

    TessarayEncoderParams m_params;
    bool m_insertMode;
    int32_t m_tickDenominator = 1000;
    int32_t m_gopLength = 0;
    int32_t m_decodeCount = 0; // units completed since the last sequence header
    std::vector<uint8_t> m_workBuffer; // the 1440-wide picture of the squeezed presets
    std::unique_ptr<ByteStreamFifo> m_stream;
    std::unique_ptr<AccessUnitCollector> m_collect;
    std::unique_ptr<Mpeg2Engine> m_engine;
    std::deque<TessarayFrameBuffer*> m_pending; // oldest first
    bool m_started = false;
};
