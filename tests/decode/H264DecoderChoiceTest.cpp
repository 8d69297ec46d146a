/*
 * Checks which decoder createH264Decoder returns when engines start, are absent or refuse. The
 * order is CUDA, then Intel, then software, which needs no engine. Each engine comes from a
 * factory passed in, so a test sets the outcome by what the factory returns, and a dynamic_cast on
 * the result shows the choice.
 */
#include "decode/CudaH264Decoder.h"
#include "decode/H264DecoderChoice.h"
#include "decode/IntelH264Decoder.h"
#include "decode/SoftwareH264Decoder.h"

#include "../support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Engines that open; their calls are never reached by the choice.
class OpeningCuvidDevice final : public CuvidDevice {
public:
    // The parser and the decoder can be created, while mapping, copying and host memory are
    // refused: a choice that tried to fetch a picture would get none.
    bool createParser(CuvidParserClient&) override { return true; }
    bool parse(const uint8_t*, size_t, bool) override { return true; }
    bool createDecoder(const CuvidDecoderSettings&) override { return true; }
    bool decodePicture(const CuvidPicture&) override { return true; }
    void pushContext() override {}
    void popContext() override {}
    bool mapFrame(const CuvidDisplay&, uint64_t&, uint32_t&) override { return false; }
    bool copyToHost(uint8_t*, uint64_t, size_t) override { return false; }
    void unmapFrame(uint64_t) override {}
    uint8_t* allocHost(size_t) override { return nullptr; }
    void freeHost(uint8_t*) override {}
};

// Reports no header, no surfaces and no picture. The Intel decoder must still be chosen, so having
// a session is enough and no stream is needed yet.
class OpeningMfxSession final : public MfxDecodeSession {
public:
    int decodeHeader(MfxBitstream&, MfxDecodeFrameInfo&) override { return kMoreData; }
    int queryIOSurf(const MfxDecodeFrameInfo&, int&) override { return kMoreData; }
    bool allocSurfaces(int, const MfxDecodeFrameInfo&) override { return false; }
    int init(const MfxDecodeFrameInfo&) override { return kMoreData; }
    bool surfaceLocked(int) const override { return true; }
    void surfacePlanes(int, const uint8_t*&, const uint8_t*&, int32_t&) const override {}
    int decodeFrameAsync(MfxBitstream*, int, int&) override { return kMoreData; }
    int syncOperation(uint32_t) override { return kMoreData; }
};

} // namespace

TEST(H264DecoderChoice, TakesTheFirstEngineThatStarts)
{
    const auto cuvid = [] { return std::make_unique<OpeningCuvidDevice>(); };
    const auto mfx = [] { return std::make_unique<OpeningMfxSession>(); };
    // A null pointer stands for an engine that is not there.
    const auto noCuvid = [] { return std::unique_ptr<CuvidDevice>(); };
    const auto noMfx = [] { return std::unique_ptr<MfxDecodeSession>(); };
    EXPECT_TRUE(dynamic_cast<CudaH264Decoder*>(createH264Decoder(false, {cuvid, mfx}).get()));
    // Despite its general name, h264decoder is the Intel decoder.
    EXPECT_TRUE(dynamic_cast<h264decoder*>(createH264Decoder(false, {noCuvid, mfx}).get()));
    EXPECT_TRUE(dynamic_cast<SoftwareH264Decoder*>(createH264Decoder(false, {noCuvid, noMfx}).get()));
    // Neither the CUDA driver nor the Intel runtime is on these machines.
    EXPECT_TRUE(dynamic_cast<SoftwareH264Decoder*>(createH264Decoder(true).get()));
}

// The real bindings over a stand-in of the NVIDIA and Intel libraries that starts the CUDA driver
// but gives the video decoder no context lock and the media SDK no runtime.
TEST(H264DecoderChoice, RefusedHardwareSessionsGiveWayToTheSoftwareDecoder)
{
    // Has to exist before the choice is made, as the messages are written during it.
    LogCapture log;
    const H264DecoderEngines engines{[] { return openCuvidDeviceFrom(TSY_GPU_STANDIN, TSY_GPU_STANDIN); },
                                     [] { return openMfxDecodeSessionFrom(TSY_GPU_STANDIN); }};
    EXPECT_TRUE(dynamic_cast<SoftwareH264Decoder*>(createH264Decoder(false, engines).get()));
    const std::string text = log.text();
    // The software decoder alone would not show that the others were tried; the two messages prove
    // that each was asked and refused.
    EXPECT_NE(text.find("cuda_h264_decoder: no CUVID context lock"), std::string::npos) << text;
    EXPECT_NE(text.find("h264decoder: the Intel media SDK found no Intel GPU runtime"), std::string::npos) << text;
}
