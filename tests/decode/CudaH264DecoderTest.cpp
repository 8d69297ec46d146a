#include "decode/CudaH264Decoder.h"

#include "FakeEngineData.h"
#include "codec/NalUnits.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

namespace {

// What the fake device saw and answers; the test keeps it while the decoder owns the device.
struct FakeCuvidState {
    CuvidSequence sequence{.codedWidth = 1920, .codedHeight = 1088, .displayBottom = 1080};
    size_t displayDelay = 0; // pictures the parser holds back until the end of the stream
    uint32_t pitch = 2048;
    bool failParse = false;
    bool flat = false; // every surface one colour: Y 100, Cb 60, Cr 200
    std::vector<Bytes> packets; // an end of stream is recorded as "EOS"
    std::vector<CuvidDecoderSettings> decoders;
    int contextDepth = 0, mapped = 0;
    std::set<uint8_t*> hostBuffers;
};

class FakeCuvidDevice final : public CuvidDevice {
public:
    explicit FakeCuvidDevice(FakeCuvidState& state) : m_state(state) {}
    ~FakeCuvidDevice() override { EXPECT_TRUE(m_state.hostBuffers.empty()); }

    bool createParser(CuvidParserClient& client) override
    {
        m_client = &client;
        return true;
    }
    bool parse(const uint8_t* data, size_t size, bool endOfStream) override
    {
        if (m_state.failParse)
            return false;
        m_state.packets.push_back(endOfStream ? Bytes{'E', 'O', 'S'} : Bytes(data, data + size));
        for (const NalUnit& unit : splitAnnexB(data, size)) {
            if (unit.type() == kNalTypeSps)
                m_client->handleSequence(m_state.sequence);
            if (unit.type() != 1 && unit.type() != 5)
                continue;
            const CuvidPicture picture{.currentPictureIndex = m_nextPicture++ % 16};
            if (m_client->handleDecodePicture(&picture))
                m_held.push_back(picture.currentPictureIndex);
            while (m_held.size() > m_state.displayDelay)
                display();
        }
        while (endOfStream && !m_held.empty())
            display();
        return true;
    }
    bool createDecoder(const CuvidDecoderSettings& settings) override
    {
        m_state.decoders.push_back(settings);
        return true;
    }
    bool decodePicture(const CuvidPicture& picture) override { return picture.currentPictureIndex >= 0; }
    void pushContext() override { ++m_state.contextDepth; }
    void popContext() override { --m_state.contextDepth; }
    bool mapFrame(const CuvidDisplay& display, uint64_t& surface, uint32_t& pitch) override
    {
        ++m_state.mapped;
        surface = uint64_t(display.pictureIndex);
        pitch = m_state.pitch;
        return true;
    }
    bool copyToHost(uint8_t* host, uint64_t surface, size_t bytes) override
    {
        const CuvidDecoderSettings& decoder = m_state.decoders.front();
        EXPECT_EQ(bytes, size_t(m_state.pitch) * size_t(decoder.codedHeight * 3 / 2));
        EXPECT_EQ(m_state.contextDepth, 1);
        if (m_state.flat) {
            const size_t luma = size_t(m_state.pitch) * size_t(decoder.codedHeight);
            std::fill(host, host + luma, uint8_t(100));
            for (size_t i = luma; i < bytes; i += 2) {
                host[i] = 60;
                host[i + 1] = 200;
            }
        } else {
            fillNv12(host, decoder.codedWidth, decoder.codedHeight, int(m_state.pitch), int(surface));
        }
        return true;
    }
    void unmapFrame(uint64_t) override { --m_state.mapped; }
    uint8_t* allocHost(size_t bytes) override { return *m_state.hostBuffers.insert(new uint8_t[bytes]).first; }
    void freeHost(uint8_t* host) override
    {
        m_state.hostBuffers.erase(host);
        delete[] host;
    }

private:
    void display()
    {
        m_client->handleDisplayPicture({.pictureIndex = m_held.front(), .progressiveFrame = 1});
        m_held.pop_front();
    }

    FakeCuvidState& m_state;
    CuvidParserClient* m_client = nullptr;
    std::deque<int32_t> m_held;
    int32_t m_nextPicture = 0;
};


struct OnFakeDevice {
    FakeCuvidState state;
    std::unique_ptr<CudaH264Decoder> decoder;

    explicit OnFakeDevice(size_t displayDelay = 0, CuvidSequence sequence = {.codedWidth = 1920, .codedHeight = 1088,
                                                                      .displayBottom = 1080})
    {
        state.displayDelay = displayDelay;
        state.sequence = sequence;
        decoder = std::make_unique<CudaH264Decoder>(false, std::make_unique<FakeCuvidDevice>(state));
        EXPECT_TRUE(decoder->init(kConfig.data(), int(kConfig.size()), 1920, 1080, kIdrSample.data(),
                                  int(kIdrSample.size())));
    }
    int decode(const Bytes& sample) { return decoder->decode(sample.data(), int(sample.size())); }
};

} // namespace

TEST(CudaH264Decoder, PacksEachDisplayedSurfaceStraightWhenTheSizesMatch)
{
    OnFakeDevice setup;
    ASSERT_EQ(setup.state.packets.size(), 1u);
    EXPECT_EQ(setup.state.packets[0], kHeader);
    ASSERT_EQ(setup.state.decoders.size(), 1u);
    EXPECT_EQ(setup.state.decoders[0].codedHeight, 1088);
    EXPECT_EQ(setup.state.decoders[0].targetHeight, 1088);
    EXPECT_FALSE(setup.decoder->isInterlaced());

    Bytes picture(1920 * 1080 * 2);
    for (int n = 0; n < 3; ++n) {
        ASSERT_EQ(setup.decode(n ? kSliceSample : kIdrSample), h264base::kPictureReady);
        // The sample reached the parser with its length turned into a start code.
        EXPECT_EQ(setup.state.packets.back()[3], 1);
        ASSERT_TRUE(setup.decoder->getFrame(picture.data(), 1920 * 2));
        EXPECT_EQ(firstPackingFault(picture.data(), 1920, 1080, 1920 * 2, n), -1) << "picture " << n;
    }
    EXPECT_EQ(setup.state.mapped, 0);
    EXPECT_EQ(setup.state.contextDepth, 0);
    EXPECT_FALSE(setup.decoder->getFrame(picture.data(), 1920 * 2));
}

TEST(CudaH264Decoder, DrainsHeldPicturesOnePerCallThenAsksForInput)
{
    OnFakeDevice setup(2);
    EXPECT_EQ(setup.decode(kIdrSample), h264base::kNeedMoreInput);
    EXPECT_EQ(setup.decode(kSliceSample), h264base::kNeedMoreInput);
    EXPECT_EQ(setup.decode(kSliceSample), h264base::kPictureReady);
    setup.decoder->dropFrame(); // picture 0
    Bytes picture(1920 * 1080 * 2);
    for (int expected = 1; expected <= 2; ++expected) {
        ASSERT_EQ(setup.decoder->decode(nullptr, 0), h264base::kPictureReady);
        ASSERT_TRUE(setup.decoder->getFrame(picture.data(), 1920 * 2));
        EXPECT_EQ(firstPackingFault(picture.data(), 1920, 1080, 1920 * 2, expected), -1) << expected;
    }
    EXPECT_EQ(setup.decoder->decode(nullptr, 0), h264base::kNeedMoreInput);
}

TEST(CudaH264Decoder, ScalesWhenTheCodedWidthOrDisplayedHeightDiffers)
{
    const CuvidSequence sequences[] = {{.codedWidth = 1280, .codedHeight = 720, .displayBottom = 720},
                                       {.codedWidth = 1440, .codedHeight = 1088, .displayBottom = 1080},
                                       {.codedWidth = 1920, .codedHeight = 1088, .displayBottom = 1088}};
    for (const CuvidSequence& sequence : sequences) {
        OnFakeDevice setup(0, sequence);
        setup.state.flat = true;
        ASSERT_EQ(setup.decode(kIdrSample), h264base::kPictureReady);
        // Every byte of the target is written, in the surface's colour.
        Bytes picture(1920 * 1080 * 2, 0);
        ASSERT_TRUE(setup.decoder->getFrame(picture.data(), 1920 * 2));
        for (size_t i = 0; i < picture.size(); i += 4)
            ASSERT_EQ(Bytes(picture.begin() + ptrdiff_t(i), picture.begin() + ptrdiff_t(i + 4)),
                      (Bytes{60, 100, 200, 100}))
                << sequence.codedWidth << " at " << i;
    }
}

TEST(CudaH264Decoder, KeepsItsFirstDecoderThroughALaterSequenceHeaderAndAWiderPitch)
{
    OnFakeDevice setup;
    setup.state.sequence = {.codedWidth = 1280, .codedHeight = 720, .displayBottom = 720, .progressiveSequence = false};
    const Bytes withSequence = {0, 0, 0, 3, 0x67, 0x64, 0x28, 0, 0, 0, 3, 0x65, 0x88, 0x84};
    ASSERT_EQ(setup.decode(withSequence), h264base::kPictureReady);
    EXPECT_EQ(setup.state.decoders.size(), 1u);
    EXPECT_FALSE(setup.decoder->isInterlaced());
    Bytes picture(1920 * 1080 * 2);
    ASSERT_TRUE(setup.decoder->getFrame(picture.data(), 1920 * 2));
    setup.state.pitch = 4096;
    ASSERT_EQ(setup.decode(kSliceSample), h264base::kPictureReady);
    ASSERT_TRUE(setup.decoder->getFrame(picture.data(), 1920 * 2));
    EXPECT_EQ(firstPackingFault(picture.data(), 1920, 1080, 1920 * 2, 1), -1);
}

TEST(CudaH264Decoder, FlushForgetsQueuedPicturesAndRestartsAtTheHeader)
{
    OnFakeDevice setup(1);
    setup.decode(kIdrSample);
    setup.decode(kSliceSample);
    setup.decoder->flush();
    const std::vector<Bytes>& packets = setup.state.packets;
    ASSERT_GE(packets.size(), 2u);
    EXPECT_EQ(packets[packets.size() - 2], (Bytes{'E', 'O', 'S'}));
    EXPECT_EQ(packets.back(), kHeader);
    Bytes picture(1920 * 1080 * 2);
    EXPECT_FALSE(setup.decoder->getFrame(picture.data(), 1920 * 2));
}

TEST(CudaH264Decoder, AnnexBInputTakesTheParameterSetsOfTheFirstPicture)
{
    FakeCuvidState state;
    CudaH264Decoder decoder(true, std::make_unique<FakeCuvidDevice>(state));
    const Bytes first = {0, 0, 0, 1, 9, 0x10, 0, 0, 0, 1, 0x67, 0x64, 0x28, 0, 0, 1, 0x68, 0xEE, 0, 0, 1, 0x65, 0x88};
    ASSERT_TRUE(decoder.init(first.data(), int(first.size()), 1920, 1080, first.data(), int(first.size())));
    EXPECT_EQ(state.packets.front(), kHeader);
    EXPECT_EQ(decoder.decode(first.data(), int(first.size())), h264base::kPictureReady);
    EXPECT_EQ(state.packets.back(), first);
}

TEST(CudaH264Decoder, FailsWithoutADeviceAndWhenTheParserRefuses)
{
    CudaH264Decoder none(false, nullptr);
    EXPECT_FALSE(none.init(kConfig.data(), int(kConfig.size()), 1920, 1080, kIdrSample.data(), int(kIdrSample.size())));
    EXPECT_EQ(none.decode(kIdrSample.data(), int(kIdrSample.size())), h264base::kFailed);
    Bytes picture(1920 * 1080 * 2);
    EXPECT_FALSE(none.getFrame(picture.data(), 1920 * 2));

    const Bytes version2 = {2, 0x64, 0, 0x28, 0xFF, 0xE1, 0, 1, 0x67, 0};
    FakeCuvidState state;
    CudaH264Decoder refused(false, std::make_unique<FakeCuvidDevice>(state));
    EXPECT_FALSE(refused.init(version2.data(), int(version2.size()), 1920, 1080, kIdrSample.data(),
                              int(kIdrSample.size())));
    OnFakeDevice setup;
    setup.state.failParse = true;
    EXPECT_EQ(setup.decode(kIdrSample), h264base::kFailed);
}
