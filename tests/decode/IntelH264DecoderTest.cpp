/*
 * Drives the Intel decoder over a fake media session and checks both ends of it: the bytes that
 * reach the session and the packed picture that comes back. The fake keeps its record in a state
 * object owned by the test, because the decoder owns the session itself. Each decode call fills a
 * surface with a pattern numbered by picture, which getFrame must then pack.
 */
#include "decode/IntelH264Decoder.h"

#include "FakeEngineData.h"

#include <gtest/gtest.h>

namespace {

struct FakeMfxState {
    // The coded height is 1088 and the visible one 1080, so the eight extra rows must not reach
    // the packed picture.
    MfxDecodeFrameInfo info{.width = 1920, .height = 1088, .cropW = 1920, .cropH = 1080, .picStruct = 1};
    // Wider than the 1920 bytes of a row, so that taking the width for the pitch shows up as wrong
    // samples.
    int32_t pitch = 2048;
    std::vector<Bytes> consumed; // what each decode call took from the bitstream
    int decoded = 0;
};

// Decodes every bitstream it is given into one picture on the working surface.
class FakeMfxSession final : public MfxDecodeSession {
public:
    explicit FakeMfxSession(FakeMfxState& state) : m_state(state) {}

    int decodeHeader(MfxBitstream& stream, MfxDecodeFrameInfo& info) override
    {
        if (stream.dataLength == 0)
            return kMoreData;
        info = m_state.info;
        return kNone;
    }
    int queryIOSurf(const MfxDecodeFrameInfo&, int& suggested) override
    {
        suggested = 3;
        return kNone;
    }
    bool allocSurfaces(int count, const MfxDecodeFrameInfo& info) override
    {
        // NV12 takes one and a half bytes a pixel: 2048 * 1088 * 3 / 2 = 3342336 bytes a surface.
        m_surfaces.assign(size_t(count), Bytes(size_t(m_state.pitch) * info.height * 3 / 2));
        return true;
    }
    // A warning and not an error; the decoder must carry on after it.
    int init(const MfxDecodeFrameInfo&) override { return kPartialAcceleration; }
    bool surfaceLocked(int) const override { return false; }
    void surfacePlanes(int surface, const uint8_t*& luma, const uint8_t*& chroma, int32_t& pitch) const override
    {
        luma = m_surfaces[size_t(surface)].data();
        // Chroma starts behind the 1088 coded rows, not behind the 1080 visible ones.
        chroma = luma + size_t(m_state.pitch) * m_state.info.height;
        pitch = m_state.pitch;
    }
    int decodeFrameAsync(MfxBitstream* stream, int surface, int& output) override
    {
        // No bitstream means a drain, and this session never holds a picture back.
        if (!stream)
            return kMoreData;
        const uint8_t* unread = stream->data + stream->dataOffset;
        m_state.consumed.emplace_back(unread, unread + stream->dataLength);
        // Marks the data as read, so that the next call records new bytes alone.
        stream->dataOffset += stream->dataLength;
        stream->dataLength = 0;
        fillNv12(m_surfaces[size_t(surface)].data(), m_state.info.width, m_state.info.height, m_state.pitch,
                 m_state.decoded++);
        output = surface;
        return kNone;
    }
    int syncOperation(uint32_t) override { return kNone; }

private:
    FakeMfxState& m_state;
    std::vector<Bytes> m_surfaces;
};

const Bytes kSampleAnnexB = {0, 0, 0, 1, 0x65, 0x88, 0x84};

// The state is declared before the decoder, so it is built first and outlives the session that
// refers to it. The factory captures this, so the object must stay where it was made.
struct OnFakeSession {
    FakeMfxState state;
    h264decoder decoder{false, [this] { return std::make_unique<FakeMfxSession>(state); }};

    OnFakeSession()
    {
        EXPECT_TRUE(decoder.init(kConfig.data(), int(kConfig.size()), 1920, 1080, kIdrSample.data(), int(kIdrSample.size())));
    }
    int decode(const Bytes& sample) { return decoder.decode(sample.data(), int(sample.size())); }
};

Bytes joined(const Bytes& a, const Bytes& b)
{
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

} // namespace

TEST(IntelH264Decoder, FailsCleanlyWithoutTheMediaRuntime)
{
    h264decoder decoder(false);
    EXPECT_FALSE(decoder.init(kConfig.data(), int(kConfig.size()), 1920, 1080, kIdrSample.data(), int(kIdrSample.size())));
    EXPECT_EQ(decoder.decode(kIdrSample.data(), int(kIdrSample.size())), h264base::kFailed);
    Bytes picture(1920 * 1080 * 2);
    EXPECT_FALSE(decoder.getFrame(picture.data(), 1920 * 2));
}

TEST(IntelH264Decoder, DecodesBehindTheHeaderAndPacksTheOutputSurface)
{
    OnFakeSession setup;
    ASSERT_EQ(setup.decode(kIdrSample), h264base::kPictureReady);
    ASSERT_EQ(setup.state.consumed.size(), 1u);
    EXPECT_EQ(setup.state.consumed[0], joined(kHeader, kSampleAnnexB));
    Bytes picture(1920 * 1080 * 2);
    ASSERT_TRUE(setup.decoder.getFrame(picture.data(), 1920 * 2));
    EXPECT_EQ(firstPackingFault(picture.data(), 1920, 1080, 1920 * 2, 0), -1);
    // A picture is handed out once.
    EXPECT_FALSE(setup.decoder.getFrame(picture.data(), 1920 * 2));

    ASSERT_EQ(setup.decode(kIdrSample), h264base::kPictureReady);
    // The header went with the first sample and is not repeated.
    EXPECT_EQ(setup.state.consumed.back(), kSampleAnnexB);
    setup.decoder.dropFrame();
    EXPECT_FALSE(setup.decoder.getFrame(picture.data(), 1920 * 2));
    // Draining a session that holds nothing back fails, as the runtime reports it.
    EXPECT_EQ(setup.decoder.decode(nullptr, 0), h264base::kFailed);

    setup.decoder.flush();
    ASSERT_EQ(setup.decode(kIdrSample), h264base::kPictureReady);
    // After a flush the decoder starts afresh and sends the header again.
    EXPECT_EQ(setup.state.consumed.back(), joined(kHeader, kSampleAnnexB));
}

TEST(IntelH264Decoder, RefusesASampleThatWouldOverrunTheBitstream)
{
    OnFakeSession setup;
    // The sample alone is as large as the whole bitstream buffer, which leaves no room for the
    // header before it.
    Bytes huge(h264decoder::kBitstreamSize, 0);
    huge[3] = 1;
    huge[4] = 0x65;
    EXPECT_EQ(setup.decode(huge), h264base::kFailed);
    ASSERT_EQ(setup.decode(kIdrSample), h264base::kPictureReady);
    // The refused sample must not use up the header; it still goes out with the next one.
    EXPECT_EQ(setup.state.consumed.back(), joined(kHeader, kSampleAnnexB));
}
