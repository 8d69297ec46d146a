// The H.264 engines other than libx264, on fakes of the GPU and Intel encoders (no such device
// or runtime exists here): which engine a recording gets and how it falls back (NVENC, then
// Intel, then libx264), NVENC's output delay, start-code rewrite and parameter-set capture, the
// Intel engine's parameter mapping and output rewrite, and the clean failure of the real ones.

#include "H264TestSettings.h"

#include "base/CudaContexts.h"
#include "codec/NalUnits.h"
#include "encode/h264/CudaH264Encoder.h"
#include "encode/h264/H264EngineChoice.h"
#include "encode/h264/H264Settings.h"
#include "encode/h264/IntelH264Encoder.h"

#include "../../support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Bytes = std::vector<uint8_t>;

// An engine that codes nothing: readiness is the one thing that varies, so a test built on it sees
// how createH264Engine picks and falls back, without any picture data getting in the way.
class FakeEngine final : public embedded_encoder::encoder {
public:
    explicit FakeEngine(bool ready) : m_ready(ready) {}
    bool isReady() const override { return m_ready; }
    int encode(const void*) override { return kAccepted; }
    // The comma expression stores 0 in size before it yields nullptr, so a caller finds no output
    // whichever of the two it looks at.
    const void* getOutput(int32_t& size) override { return size = 0, nullptr; }
    const void* getRemainingOutput(int32_t& size) override { return size = 0, nullptr; }
    void flush() override {}
    void getHeaders(const uint8_t*& data, int32_t& size) override { data = nullptr, size = 0; }

private:
    bool m_ready;
};

// The returned maker holds the flag by value and ignores the settings and both switches it is
// called with; each call builds a new engine, which the caller owns.
H264EngineMaker fakeMaker(bool ready)
{
    return [ready](const x264_param_t&, bool, bool) { return std::make_unique<FakeEngine>(ready); };
}

// Facts that are enough for the Intel engine to be offered. The CUDA fields stay at their
// defaults, so a test that also wants NVENC has to set them itself.
H264MachineFacts intelMachine()
{
    H264MachineFacts facts;
    facts.gpuModels = {8};
    facts.bluefishDevices = 1;
    facts.cpu6700K = true;
    return facts;
}

TEST(H264EngineChoice, ChoosesAndFallsBackInOrder)
{
    // Two encode contexts put the limit within reach of the table: one live engine leaves a
    // context free, two leave none.
    H264MachineFacts nvidia;
    nvidia.cudaH264Supported = true;
    nvidia.cudaEncodeContexts = 2;
    H264MachineFacts both = intelMachine();
    both.cudaH264Supported = true;
    both.cudaEncodeContexts = 2;
    // Differs from the Intel machine in the board count alone, which shows that a second Bluefish
    // board is what rules the Intel engine out.
    H264MachineFacts twoBluefish = intelMachine();
    twoBluefish.bluefishDevices = 2;

    // One row of machine, load and start results. An expected value of nullopt means that
    // createH264Engine must return no engine.
    struct Case {
        const char* what;
        TessarayCodec codec;
        H264MachineFacts facts;
        int liveNvenc;
        bool nvencStarts, intelStarts, x264Starts;
        std::optional<H264EngineKind> expected;
    };
    // The codec decides whether NVENC is tried: the first row has both contexts free, yet H264Cpu
    // goes to libx264. The Intel engine depends on the machine instead, so H264Cpu still gets it
    // on the Intel machine. With H264Gpu and two contexts, one live engine still gives NVENC,
    // while two send the recording on to Intel, or to libx264 where the facts do not offer Intel.
    const Case cases[] = {
        {"software codec on any machine", TsyCodec::H264Cpu, nvidia, 0, true, true, true, H264EngineKind::X264},
        {"GPU codec with a free context", TsyCodec::H264Gpu, nvidia, 1, true, true, true, H264EngineKind::Nvenc},
        {"all contexts in use", TsyCodec::H264Gpu, nvidia, 2, true, true, true, H264EngineKind::X264},
        {"all contexts in use, Intel machine", TsyCodec::H264Gpu, both, 2, true, true, true, H264EngineKind::Intel},
        {"NVENC fails to start", TsyCodec::H264Gpu, both, 0, false, true, true, H264EngineKind::Intel},
        {"NVENC and Intel fail", TsyCodec::H264Gpu, both, 0, false, false, true, H264EngineKind::X264},
        {"Intel machine, software codec", TsyCodec::H264Cpu, intelMachine(), 0, true, true, true,
         H264EngineKind::Intel},
        {"two Bluefish boards", TsyCodec::H264Cpu, twoBluefish, 0, true, true, true, H264EngineKind::X264},
        {"CUDA not supported", TsyCodec::H264Gpu, H264MachineFacts{}, 0, true, true, true, H264EngineKind::X264},
        {"nothing starts", TsyCodec::H264Gpu, both, 0, false, false, false, std::nullopt},
    };
    const x264_param_t settings = h264SettingsFor(TsyCodec::H264Gpu, 1430);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        H264EngineSetup setup;
        setup.facts = c.facts;
        setup.nvenc = fakeMaker(c.nvencStarts);
        setup.intel = fakeMaker(c.intelStarts);
        setup.x264 = fakeMaker(c.x264Starts);
        // The lambda captures this plain number by value, so the setup keeps no reference to the
        // table row.
        const int live = c.liveNvenc;
        setup.liveNvencEngines = [live] { return live; };
        H264EngineKind kind = H264EngineKind::X264;
        const auto engine = createH264Engine(c.codec, settings, false, false, setup, kind);
        // The kind says something only when an engine came back, so a null engine is turned into
        // nullopt before the comparison.
        EXPECT_EQ(engine ? std::optional(kind) : std::nullopt, c.expected);
    }
}

// The engine a GPU recording gets on a machine whose facts offer NVENC and Intel; `text` receives
// what the attempts logged.
H264EngineKind engineForGpuRecording(H264EngineSetup setup, std::string& text)
{
    // The setup came by value, so the caller's facts stay as they were; its makers and its
    // live-engine counter are used unchanged.
    setup.facts = intelMachine();
    setup.facts.cudaH264Supported = true;
    setup.facts.cudaEncodeContexts = 4;
    // Capture has to begin before the engines are tried, because their failures are logged during
    // createH264Engine.
    LogCapture log;
    // Starts as a kind the callers do not expect, so an X264 answer must have been written by
    // createH264Engine.
    H264EngineKind kind = H264EngineKind::Nvenc;
    const auto engine = createH264Engine(TsyCodec::H264Gpu, h264SettingsFor(TsyCodec::H264Gpu, 1430, TsyResolution::NTSC),
                                         false, false, setup, kind);
    // Read while the engine is still alive, so the text covers the attempts and nothing from its
    // destruction.
    text = log.text();
    // An EXPECT, since the ASSERT macros return without a value and so cannot stand in a function
    // that returns one.
    EXPECT_TRUE(engine);
    return kind;
}

// Both hardware attempts must leave their trace in the log before libx264 is reached. The live
// count includes engines that failed to start for as long as they exist, so zero here proves that
// the failed NVENC engine was destroyed and counted off.
TEST(H264EngineChoice, RealHardwareEnginesFailCleanlyHere)
{
    std::string text;
    EXPECT_EQ(engineForGpuRecording(H264EngineSetup::standard(), text), H264EngineKind::X264);
    EXPECT_NE(text.find("h264encoder::init: cannot init session"), std::string::npos) << text;
    EXPECT_NE(text.find("the NVENC engine could not start"), std::string::npos);
    EXPECT_EQ(cuda_h264_encoder::liveCount(), 0);
}

// The real bindings over a stand-in of the NVIDIA and Intel libraries: the CUDA driver makes the
// encode contexts, but the encode library refuses the session and the media SDK finds no
// runtime, so the recording gets libx264, and the context the NVENC engine took comes back.
TEST(H264EngineChoice, RefusedHardwareSessionsGiveWayToLibx264)
{
    // One GPU of model 8 gives four slots. The rest of the test relies on that number, so a
    // different count ends it here.
    ASSERT_EQ(openCudaContexts({8}, TSY_GPU_STANDIN), 4);
    // These facts are static and outlast the test. They must be set before
    // H264EngineSetup::standard() gathers them, and they are put back once the setup holds its own
    // copy.
    H264MachineFacts::setVideoDeviceFacts(true, 1);
    H264EngineSetup setup = H264EngineSetup::standard();
    EXPECT_EQ(setup.facts.cudaEncodeContexts, 4);
    EXPECT_TRUE(setup.facts.cudaH264Supported);
    EXPECT_EQ(setup.facts.bluefishDevices, 1);
    H264MachineFacts::setVideoDeviceFacts(false, 0);
    // The 4 is the number of engines that may live at once, matching the four open contexts. The
    // last argument opens the device, here from the test library instead of the default one.
    setup.nvenc = [](const x264_param_t& settings, bool cbr, bool avid) {
        return std::make_unique<cuda_h264_encoder>(settings, cbr, avid, 4,
                                                   [] { return openNvencDeviceFrom(TSY_GPU_STANDIN); });
    };
    setup.intel = [](const x264_param_t& settings, bool cbr, bool avid) {
        return std::make_unique<h264encoder>(settings, cbr, avid, [] { return openMfxSessionFrom(TSY_GPU_STANDIN); });
    };
    std::string text;
    EXPECT_EQ(engineForGpuRecording(setup, text), H264EngineKind::X264);
    EXPECT_NE(text.find("the NVIDIA encode library refused a session"), std::string::npos) << text;
    EXPECT_NE(text.find("the Intel media SDK found no Intel GPU runtime"), std::string::npos) << text;
    EXPECT_NE(text.find("h264encoder::init: cannot init session"), std::string::npos) << text;
    // Draining the pool shows whether the failed engine returned its context: acquireCudaContext
    // gives null once nothing is free, so a context kept by that engine would leave three here
    // instead of four.
    int gpu = -1;
    std::vector<CUcontext> taken;
    while (CUcontext context = acquireCudaContext(gpu))
        taken.push_back(context);
    EXPECT_EQ(taken.size(), 4u);
    // The pool was opened for a single GPU, so every context goes back under index 0, and this
    // happens before the pool is closed.
    for (CUcontext context : taken)
        releaseCudaContext(context, 0);
    closeCudaContexts();
}

// The pool is shared by the whole process, so each row opens it, takes and returns one context,
// and closes it again before the next row begins.
TEST(CudaContexts, SlotsPerGpuModelAndTheirRecords)
{
    struct Case {
        std::vector<int> models;
        int slotCount;
        int firstGpu;
    };
    // Two GPUs of model 8 give four slots each, 8 in all. Model 0 gives none, so in {0, 8} the
    // four slots belong to the second GPU and the first context handed out reports index 1.
    for (const Case& c : {Case{{8, 8}, 8, 0}, Case{{3, 5}, 2, 0}, Case{{0, 8}, 4, 1}, Case{{}, 0, 0}}) {
        EXPECT_EQ(openCudaContexts(c.models, TSY_GPU_STANDIN), c.slotCount);
        int gpu = -1;
        CUcontext context = acquireCudaContext(gpu);
        EXPECT_EQ(context != nullptr, c.slotCount > 0);
        // The index starts at -1, so even the empty row, which gets no context, expects
        // acquireCudaContext to write 0.
        EXPECT_EQ(gpu, c.firstGpu);
        releaseCudaContext(context, gpu);
        closeCudaContexts();
    }
    LogCapture log;
    // A driver library that cannot be loaded means zero slots and a log line, and a later request
    // for a context simply gets null.
    EXPECT_EQ(openCudaContexts({8}, "libcuda-not-here.so.1"), 0);
    EXPECT_NE(log.text().find("no CUDA driver (libcuda-not-here.so.1"), std::string::npos) << log.text();
    int gpu = -1;
    EXPECT_EQ(acquireCudaContext(gpu), nullptr);
}

// A GPU encoder that finishes pictures at once: IDR pictures every `gop` carry SPS and PPS.
class FakeNvenc final : public NvencDevice {
public:
    explicit FakeNvenc(int setsThatWork = 6) : m_setsThatWork(setsThatWork) {}
    bool initialize(const NvencConfig& config) override
    {
        // Kept for later calls: lockInput sizes its buffer from the width and height, and
        // encodePicture divides by gopLength, so initialize has to come first.
        m_config = config;
        return true;
    }
    // Sets with an index below the limit succeed. With a limit of 2, sets 0 and 1 are made and set
    // 2 is refused; with 0, the very first one fails.
    bool createBufferSet(int index) override { return index < m_setsThatWork; }
    void destroyBufferSet(int) override { ++destroyed; }
    uint8_t* lockInput(int, int32_t& pitch) override
    {
        // The pitch is 64 bytes more than the width, so rows here do not lie end to end as they do
        // in blankPicture. A 720x480 picture gets a pitch of 784 and a buffer of 784 * 480 * 3 / 2
        // = 564480 bytes.
        pitch = m_config.width + 64;
        m_input.assign(size_t(pitch) * size_t(m_config.height) * 3 / 2, 0);
        return m_input.data();
    }
    bool unlockInput(int) override { return true; }
    int encodePicture(int index, uint64_t timestamp) override
    {
        // The count is taken before it goes up, so picture 0 is an IDR picture, and so is each one
        // whose number is a multiple of gopLength.
        const bool idr = m_pictures++ % uint64_t(m_config.gopLength) == 0;
        // The slice sits behind a three-byte start code, so a rewrite to four-byte lengths cannot
        // work in place: 00 00 01 65 88 is five bytes, 00 00 00 02 65 88 is six. Other pictures
        // end in the running count, 2 for the second one, which tells them apart.
        Bytes unit = idr ? Bytes{0, 0, 0, 1, 0x67, 0x42, 0xC0, 0x1E, 0, 0, 0, 1, 0x68, 0xCE, 0, 0, 1, 0x65, 0x88}
                         : Bytes{0, 0, 0, 1, 0x41, 0x9A, uint8_t(m_pictures)};
        // A picture encoded into an index replaces the one held there, so the engine must collect
        // an index before it uses it again.
        m_pending[index] = {unit, idr, timestamp};
        return NvencDevice::kSuccess;
    }
    bool lockBitstream(int index, NvencBitstream& bitstream) override
    {
        // The bitstream points into m_pending and stays valid until the same index is encoded
        // again. An index that was never encoded makes at() throw.
        const Coded& coded = m_pending.at(index);
        bitstream = {coded.bytes.data(), uint32_t(coded.bytes.size()), coded.idr, coded.timestamp};
        return true;
    }
    void unlockBitstream(int) override {}
    void endOfStream() override { ++ends; }

    int destroyed = 0;
    int ends = 0;

private:
    struct Coded {
        Bytes bytes;
        bool idr;
        uint64_t timestamp;
    };
    int m_setsThatWork;
    NvencConfig m_config;
    Bytes m_input;
    uint64_t m_pictures = 0;
    std::map<int, Coded> m_pending;
};

struct NvencRun {
    std::vector<Bytes> outputs;
    std::vector<bool> keys;
};

// Mid-grey 4:2:0 with one chroma plane behind the luma, both with the width as stride: 16x16 takes
// 384 bytes, with chroma at offset 256. The picture only points into `planes`, which the caller
// must keep alive and unresized while the picture is in use.
embedded_encoder::Picture blankPicture(Bytes& planes, int width, int height)
{
    planes.assign(size_t(width) * size_t(height) * 3 / 2, 128);
    embedded_encoder::Picture picture;
    picture.planes[0] = planes.data();
    picture.planes[1] = planes.data() + size_t(width) * size_t(height);
    picture.strides[0] = picture.strides[1] = width;
    return picture;
}

TEST(CudaH264Encoder, DelaysFourPicturesAndRewritesStartCodes)
{
    const x264_param_t settings = h264SettingsFor(TsyCodec::H264Gpu, 1430);
    FakeNvenc* device = nullptr;
    // The engine owns the fake. The raw pointer, filled in when the engine opens its device during
    // construction, lets the test read the counters and is good only as long as the engine lives.
    cuda_h264_encoder engine(settings, false, false, 2, [&] {
        auto fake = std::make_unique<FakeNvenc>();
        device = fake.get();
        return fake;
    });
    ASSERT_TRUE(engine.isReady());
    Bytes planes;
    const embedded_encoder::Picture picture = blankPicture(planes, settings.i_width, settings.i_height);
    std::vector<Bytes> outputs;
    std::vector<int64_t> dts;
    // Output runs four pictures behind input: calls 0 to 3 give nothing, call 4 returns picture 0,
    // which is the key frame, and call 7 returns picture 3. Pictures 4 to 7 come out after the
    // flush.
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(engine.encode(&picture), 1);
        int32_t size = 0;
        const auto* output = static_cast<const embedded_encoder::Output*>(engine.getOutput(size));
        if (n < 4) {
            EXPECT_EQ(size, 0) << n;
            continue;
        }
        ASSERT_NE(output, nullptr);
        outputs.emplace_back(output->data, output->data + output->size);
        dts.push_back(output->dts);
        EXPECT_EQ(output->keyFrame, n == 4 ? 1 : 0);
    }
    engine.flush();
    EXPECT_EQ(device->ends, 1);
    // The size starts at 1 just to enter the loop; the first empty answer ends it.
    for (int32_t size = 1; size > 0;) {
        const auto* output = static_cast<const embedded_encoder::Output*>(engine.getOutput(size));
        if (size > 0) {
            outputs.emplace_back(output->data, output->data + output->size);
            dts.push_back(output->dts);
        }
    }
    ASSERT_EQ(outputs.size(), 8u);
    // The second picture lies one frame step along, and in this time base a step is i_fps_den
    // ticks.
    EXPECT_EQ(dts[1], settings.i_fps_den);
    // The IDR picture as lengths: SPS, PPS (behind a 4-byte start code) and the slice (3-byte).
    const Bytes idr = {0, 0, 0, 4, 0x67, 0x42, 0xC0, 0x1E, 0, 0, 0, 2, 0x68, 0xCE, 0, 0, 0, 2, 0x65, 0x88};
    EXPECT_EQ(outputs[0], idr);
    std::vector<NalUnit> units;
    EXPECT_TRUE(splitLengthPrefixed(outputs[1].data(), outputs[1].size(), units));
    const uint8_t* headers = nullptr;
    int32_t size = 0;
    engine.getHeaders(headers, size);
    // The first 14 bytes are the two parameter sets with their lengths, 4 + 4 for the SPS and 4 +
    // 2 for the PPS; the slice must not be among the headers.
    EXPECT_EQ(Bytes(headers, headers + size), Bytes(idr.begin(), idr.begin() + 14));
}

TEST(CudaH264Encoder, AvidFormKeepsStartCodesAndGivesNoHeaders)
{
    const x264_param_t settings = h264SettingsFor(TsyCodec::H264Gpu, 1474);
    // The cbr argument is false in these calls, yet the configuration must come out as constant
    // bit rate: the Avid form sets it by itself.
    EXPECT_TRUE(cuda_h264_encoder::configFor(settings, false, true).baseline);
    EXPECT_EQ(cuda_h264_encoder::configFor(settings, false, true).level, 30);
    EXPECT_TRUE(cuda_h264_encoder::configFor(settings, false, true).cbr);
    cuda_h264_encoder engine(settings, false, true, 2, [] { return std::make_unique<FakeNvenc>(); });
    Bytes planes;
    const embedded_encoder::Picture picture = blankPicture(planes, settings.i_width, settings.i_height);
    // With a delay of four pictures, the fifth call is the first that makes an output available,
    // and that output is the opening IDR picture.
    for (int n = 0; n < 5; ++n)
        engine.encode(&picture);
    int32_t size = 0;
    const auto* output = static_cast<const embedded_encoder::Output*>(engine.getOutput(size));
    ASSERT_GT(size, 4);
    EXPECT_EQ(Bytes(output->data, output->data + 5), (Bytes{0, 0, 0, 1, 0x67}));
    const uint8_t* headers = nullptr;
    // The size still holds the output's value from above, so a 0 here has been written by
    // getHeaders.
    engine.getHeaders(headers, size);
    EXPECT_EQ(size, 0);
}

TEST(CudaH264Encoder, EnginesBeyondTheContextsOpenNoSession)
{
    const x264_param_t settings = h264SettingsFor(TsyCodec::H264Gpu, 1430);
    int opened = 0;
    // Counts how often a device is opened, so the test can tell an engine that was turned away
    // beforehand from one that tried and failed.
    const auto open = [&] {
        ++opened;
        return std::make_unique<FakeNvenc>();
    };
    {
        // The limit of two is checked against the live engines. The third is built but not ready,
        // its encode answers 2, and it still counts as live until it is destroyed. The inner scope
        // ends all three before the counts are checked again.
        cuda_h264_encoder first(settings, false, false, 2, open);
        cuda_h264_encoder second(settings, false, false, 2, open);
        cuda_h264_encoder third(settings, false, false, 2, open);
        EXPECT_TRUE(second.isReady());
        EXPECT_FALSE(third.isReady());
        Bytes planes;
        const embedded_encoder::Picture picture = blankPicture(planes, settings.i_width, settings.i_height);
        EXPECT_EQ(third.encode(&picture), 2);
        EXPECT_EQ(cuda_h264_encoder::liveCount(), 3);
    }
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(cuda_h264_encoder::liveCount(), 0);
    // Fewer buffer sets still make an engine; none makes no engine.
    EXPECT_TRUE(cuda_h264_encoder(settings, false, false, 2, [] { return std::make_unique<FakeNvenc>(2); })
                    .isReady());
    // Each of these engines is a temporary that is gone at the end of its statement, so neither
    // counts towards the limit of two.
    EXPECT_FALSE(cuda_h264_encoder(settings, false, false, 2, [] { return std::make_unique<FakeNvenc>(0); })
                     .isReady());
}

TEST(IntelH264Encoder, MapsSettingsOntoTheSdkParameters)
{
    struct Case {
        int32_t quality;
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        uint16_t profile, level, gop, closed, picStruct, height;
    };
    // The two 1440 rows differ in scan alone: interlaced gives level 41, a GOP of 29 and picStruct
    // 2, progressive gives 51, 59 and 1. Both have height 1088, since 1080 is not a multiple of 16
    // and 68 * 16 = 1088 is the next one.
    const Case cases[] = {
        {1440, TsyResolution::HD1080i, TsyRate::Fps59_94, 100, 41, 29, 0, 2, 1088},
        {1440, TsyResolution::HD1080p, TsyRate::Fps59_94, 100, 51, 59, 0, 1, 1088},
        {1455, TsyResolution::HD1080i, TsyRate::Fps59_94, 77, 31, 15, 1, 1, 720},
        {1474, TsyResolution::NTSC, TsyRate::Fps59_94, 66, 30, 15, 1, 1, 240},
        {1414, TsyResolution::NTSC, TsyRate::Fps59_94, 66, 0, 36, 0, 1, 368},
        {1430, TsyResolution::NTSC, TsyRate::Fps59_94, 77, 41, 29, 0, 1, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        // The Avid switch is derived from the quality number, not listed in the table, so a row
        // also depends on isAvidH264Quality.
        const MfxVideoParams p =
            h264encoder::paramsFor(h264SettingsFor(TsyCodec::H264Gpu, c.quality, c.resolution, c.rate), false,
                                   isAvidH264Quality(c.quality));
        EXPECT_EQ(p.codecProfile, c.profile);
        EXPECT_EQ(p.codecLevel, c.level);
        EXPECT_EQ(p.gopPicSize, c.gop);
        EXPECT_EQ(p.gopOptFlag, c.closed);
        EXPECT_EQ(p.picStruct, c.picStruct);
        EXPECT_EQ(p.height, c.height);
    }
}

// An SDK session whose tasks finish at once; every access unit opens with a delimiter, and IDR
// pictures carry SPS and PPS.
class FakeMfx final : public MfxSession {
public:
    int queryIOSurf(const MfxVideoParams& params, int& suggested) override
    {
        // allocSurfaces and surfacePlanes take their dimensions from these parameters, so this
        // query has to come before them.
        m_params = params;
        suggested = 3;
        return 0;
    }
    bool allocSurfaces(int count) override
    {
        m_surfaces.assign(size_t(count), Bytes(size_t(m_params.width) * m_params.height * 3 / 2));
        return true;
    }
    // A status other than plain success: the engine has to accept partial acceleration as a
    // working start, or it would not be ready in the delivery test.
    int init(const MfxVideoParams&) override { return kPartialAcceleration; }
    bool surfaceLocked(int) const override { return false; }
    void surfacePlanes(int surface, uint8_t*& luma, uint8_t*& chroma, int32_t& pitch) override
    {
        luma = m_surfaces[size_t(surface)].data();
        chroma = luma + size_t(m_params.width) * m_params.height;
        pitch = m_params.width;
    }
    int encodeFrameAsync(int surface, uint64_t timestamp, int task) override
    {
        // A negative surface stands for a call without a picture. Nothing is ever held back here,
        // so the answer is that more input is needed.
        if (surface < 0)
            return kMoreData;
        const bool idr = m_pictures++ == 0;
        MfxTaskOutput& out = m_tasks[task];
        // Assigning the delimiter clears whatever an earlier picture left under this task number;
        // the other units are then appended to it.
        out.data = {0, 0, 0, 1, 0x09, 0xF0};
        if (idr)
            out.data.insert(out.data.end(), {0, 0, 0, 1, 0x67, 0x4D, 0, 0, 0, 1, 0x68, 0xEE});
        out.data.insert(out.data.end(), {0, 0, 1, 0x06, 0x05, 0, 0, 1, uint8_t(idr ? 0x65 : 0x41), 0x88});
        out.timestamp = timestamp;
        out.frameType = idr ? 0x80 : 0;
        return kNone;
    }
    int syncOperation(int task, uint32_t, MfxTaskOutput& output) override
    {
        output = m_tasks.at(task);
        return 0;
    }

private:
    MfxVideoParams m_params;
    std::vector<Bytes> m_surfaces;
    std::map<int, MfxTaskOutput> m_tasks;
    int m_pictures = 0;
};

TEST(IntelH264Encoder, DeliversSlicesAndSeiWithTheParameterSetsApart)
{
    const x264_param_t settings = h264SettingsFor(TsyCodec::H264Gpu, 1430, TsyResolution::NTSC);
    h264encoder engine(settings, false, false, [] { return std::make_unique<FakeMfx>(); });
    ASSERT_TRUE(engine.isReady());
    Bytes planes;
    const embedded_encoder::Picture picture = blankPicture(planes, settings.i_width, settings.i_height);
    std::vector<Bytes> outputs;
    for (int n = 0; n < 6; ++n) {
        const int result = engine.encode(&picture);
        int32_t size = 0;
        const auto* output = static_cast<const embedded_encoder::Output*>(engine.getOutput(size));
        // A result of 1 must go together with an output and any other result with none, so the
        // loop does not depend on how many pictures the engine holds back.
        EXPECT_EQ(result == 1, size > 0) << n;
        if (size > 0) {
            outputs.emplace_back(output->data, output->data + output->size);
            EXPECT_EQ(output->keyFrame, outputs.size() == 1 ? 1 : 0);
        }
    }
    ASSERT_FALSE(outputs.empty());
    // The types allowed are slices (1), IDR slices (5) and SEI (6). A delimiter (9) or parameter
    // set (7, 8) left in the output fails the test.
    for (const Bytes& output : outputs) {
        std::vector<NalUnit> units;
        ASSERT_TRUE(splitLengthPrefixed(output.data(), output.size(), units));
        for (const NalUnit& unit : units)
            EXPECT_TRUE(unit.type() == 1 || unit.type() == 5 || unit.type() == 6) << unit.type();
    }
    const uint8_t* headers = nullptr;
    int32_t size = 0;
    engine.getHeaders(headers, size);
    EXPECT_EQ(Bytes(headers, headers + size), (Bytes{0, 0, 0, 2, 0x67, 0x4D, 0, 0, 0, 2, 0x68, 0xEE}));
}

TEST(IntelH264Encoder, FailsCleanlyWithoutARuntime)
{
    LogCapture log;
    // Without an opener argument the engine uses its default one and fails inside the constructor,
    // which is why the log capture is set up first.
    h264encoder engine(h264SettingsFor(TsyCodec::H264Gpu, 1430), false, false);
    EXPECT_NE(log.text().find("h264encoder::init: cannot init session"), std::string::npos);
    EXPECT_FALSE(engine.isReady());
    Bytes planes;
    const embedded_encoder::Picture picture = blankPicture(planes, 16, 16);
    // An Intel engine that is not ready answers 0, where the NVENC engine answers 2.
    EXPECT_EQ(engine.encode(&picture), 0);
}

} // namespace
