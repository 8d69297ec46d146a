/*
 * Checks the timecode and frame classes that are handed out through DeckLink interfaces. The tests
 * build the objects on the stack over pixel buffers held in vectors, then read everything back
 * through the interface methods. A timecode is made from plain values or read from another
 * timecode, a stereo frame hands out a second frame for the right eye, and an out frame wraps a
 * whole frame and shows one half of it. The frames point into the buffers they are given, so each
 * buffer is declared before the frames that use it.
 */
#include "videoio/TessarayBMDFrames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A card timecode with chosen flags.
class CardTimecode final : public IDeckLinkTimecode {
public:
    explicit CardTimecode(BMDTimecodeFlags flags) : m_flags(flags) {}
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // Both counting calls answer 1 and delete nothing, since the tests keep this object on the
    // stack.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    // Disagrees with the components below, so a BCD value of 0x10203028 read from a wrapper must
    // have been built from GetComponents.
    BMDTimecodeBCD GetBCD() override { return 0; }
    HRESULT GetComponents(uint8_t* h, uint8_t* m, uint8_t* s, uint8_t* f) override
    {
        *h = 10, *m = 20, *s = 30, *f = 28;
        return S_OK;
    }
    HRESULT GetString(std::string*) override { return S_OK; }
    BMDTimecodeFlags GetFlags() override { return m_flags; }
    HRESULT GetTimecodeUserBits(BMDTimecodeUserBits* bits) override
    {
        *bits = 0x12345678;
        return S_OK;
    }

private:
    BMDTimecodeFlags m_flags;
};

// An id that none of the classes under test answers.
const DLInterfaceId kForeignId = makeInterfaceId("01234567-89ab-cdef-0123-456789abcdef");

} // namespace

TEST(TessarayBMDTimecode, BcdComponentsAndFlags)
{
    TessarayTimecodeValue value;
    value.hours = 23, value.minutes = 59, value.seconds = 59, value.frames = 29, value.dropFrame = true;
    TessarayBMDTimecode timecode(value);
    // Each pair of decimal digits fills one byte with hours on top, so 29 frames become 0x29 and
    // not 0x1d.
    EXPECT_EQ(timecode.GetBCD(), 0x23595929u);
    EXPECT_EQ(timecode.GetFlags(), bmdTimecodeIsDropFrame);
    uint8_t h = 0, m = 0, s = 0, f = 0;
    EXPECT_EQ(timecode.GetComponents(&h, &m, &s, &f), S_OK);
    // Widened to int, so a failure prints numbers instead of characters.
    EXPECT_EQ((std::vector<int>{h, m, s, f}), (std::vector<int>{23, 59, 59, 29}));
    // Starts at 7 so that the 0 below shows the call wrote it.
    BMDTimecodeUserBits bits = 7;
    EXPECT_EQ(timecode.GetTimecodeUserBits(&bits), S_OK);
    EXPECT_EQ(bits, 0u);

    // The second card sets one more bit beside drop frame. The expected default flags show that
    // drop frame is taken over only when the flags equal it exactly, not when the bit is merely
    // present.
    CardTimecode exact(bmdTimecodeIsDropFrame), mixed(bmdTimecodeIsDropFrame | 0x10);
    EXPECT_EQ(TessarayBMDTimecode(&exact).GetFlags(), bmdTimecodeIsDropFrame);
    EXPECT_EQ(TessarayBMDTimecode(&mixed).GetFlags(), bmdTimecodeFlagDefault);
    EXPECT_EQ(TessarayBMDTimecode(&exact).GetBCD(), 0x10203028u);

    // Counting never ends the object; assignment keeps the count.
    EXPECT_EQ(timecode.AddRef(), 2u);
    EXPECT_EQ(timecode.Release(), 1u);
    // The count reaches 0 here, yet the object is still read by the assignment below.
    EXPECT_EQ(timecode.Release(), 0u);
    TessarayBMDTimecode other;
    other = timecode;
    // The source's count was 0, so copying it would give 1 here. The answer 2 shows that the
    // target kept its own 1.
    EXPECT_EQ(other.AddRef(), 2u);
    EXPECT_EQ(other.GetBCD(), 0x23595929u);
}

// A refusal has two parts: the error code and a nulled out pointer. Even IID_IUnknown is refused,
// so callers must ask for a concrete interface.
TEST(TessarayBMDFrames, QueryInterfaceRefusesUnknownAndForeignIds)
{
    // Four rows of 16 bytes make the 64 bytes each image needs.
    std::vector<uint8_t> left(64), right(64);
    TessarayBMDTimecode timecode;
    TessarayBMDVideoFrame frame(left.data(), 4, 4, 16, bmdFormat8BitYUV, 0);
    TessarayBMDStereoVideoFrame stereo(left.data(), right.data(), 4, 4, 16, bmdFormat8BitYUV, 0);
    TessarayVideoOutFrame out(&frame, true, false);
    // The casts pick one base each, because a frame that also offers the 3D extensions can reach
    // IUnknown by more than one path.
    for (IUnknown* object : std::initializer_list<IUnknown*>{static_cast<IDeckLinkTimecode*>(&timecode),
                                                             static_cast<IDeckLinkMutableVideoFrame*>(&frame),
                                                             static_cast<IDeckLinkMutableVideoFrame*>(&stereo),
                                                             static_cast<IDeckLinkMutableVideoFrame*>(&out)}) {
        for (const DLInterfaceId& iid : {IID_IUnknown, kForeignId}) {
            // Starts non-null, so the null check below proves that the refusal cleared it.
            void* answer = &left;
            EXPECT_EQ(object->QueryInterface(iid, &answer), E_NOINTERFACE);
            EXPECT_EQ(answer, nullptr);
        }
    }
    void* answer = nullptr;
    EXPECT_EQ(frame.QueryInterface(IID_IDeckLinkVideoFrame, &answer), S_OK);
    EXPECT_EQ(answer, static_cast<IDeckLinkMutableVideoFrame*>(&frame));
    EXPECT_EQ(stereo.QueryInterface(IID_IDeckLinkVideoFrame3DExtensions, &answer), S_OK);
    // The pointer must be the extensions base of the object, whose address can differ from that of
    // the frame base. A caller casts the void pointer straight back, so an unadjusted one would
    // call through the wrong table.
    EXPECT_EQ(answer, static_cast<IDeckLinkVideoFrame3DExtensions*>(&stereo));
    // The out frame refuses even the id that the plain frame answers.
    EXPECT_EQ(out.QueryInterface(IID_IDeckLinkVideoFrame, &answer), E_NOINTERFACE);
}

TEST(TessarayBMDVideoFrame, CarriesItsTimecodeAndTheRightEye)
{
    // In 10-bit YUV, 48 pixels take 128 bytes, so a row of 1920 pixels takes 1920 / 48 * 128 =
    // 5120 bytes.
    std::vector<uint8_t> left(5120 * 4), right(5120 * 4);
    TessarayBMDStereoVideoFrame stereo(left.data(), right.data(), 1920, 4, 5120, bmdFormat10BitYUV, 0);
    IDeckLinkVideoFrame* eye = nullptr;
    ASSERT_EQ(stereo.GetFrameForRightEye(&eye), S_OK);
    void* bytes = nullptr;
    eye->GetBytes(&bytes);
    EXPECT_EQ(bytes, right.data());
    EXPECT_EQ(eye->GetWidth(), 1920);
    EXPECT_EQ(eye->GetHeight(), 4);
    EXPECT_EQ(eye->GetRowBytes(), 5120);
    EXPECT_EQ(eye->GetPixelFormat(), bmdFormat10BitYUV);
    EXPECT_EQ(stereo.Get3DPackingFormat(), bmdVideo3DPackingLeftOnly);

    EXPECT_EQ(stereo.SetTimecodeFromComponents(bmdTimecodeRP188VITC1, 1, 2, 3, 4, bmdTimecodeIsDropFrame), S_OK);
    IDeckLinkTimecode* timecode = nullptr;
    // Stored under VITC1 but asked for with the Any format, which must find it too.
    ASSERT_EQ(stereo.GetTimecode(bmdTimecodeRP188Any, &timecode), S_OK);
    EXPECT_EQ(timecode->GetBCD(), 0x01020304u);
    EXPECT_EQ(timecode->GetFlags(), bmdTimecodeIsDropFrame);
    CardTimecode card(0);
    stereo.SetTimecode(bmdTimecodeRP188VITC1, &card);
    // The pointer fetched before SetTimecode already shows the new values: the frame rewrites its
    // own timecode in place and does not hand out the card's object.
    EXPECT_EQ(timecode->GetBCD(), 0x10203028u);
    EXPECT_EQ(timecode->GetFlags(), bmdTimecodeFlagDefault);
    // Only serves as a non-null start value and is never dereferenced here. The call must succeed
    // and still null it.
    IDeckLinkVideoFrameAncillary* ancillary = reinterpret_cast<IDeckLinkVideoFrameAncillary*>(&card);
    EXPECT_EQ(stereo.GetAncillaryData(&ancillary), S_OK);
    EXPECT_EQ(ancillary, nullptr);
}

TEST(TessarayVideoOutFrame, ShowsOneHalfOfATwoImageFrame)
{
    std::vector<uint8_t> bytes(5120 * 1080);
    TessarayBMDVideoFrame whole(bytes.data(), 1920, 1080, 5120, bmdFormat10BitYUV, 0);
    TessarayBMDVideoFrame rightEye(bytes.data(), 1920, 1080, 5120, bmdFormat10BitYUV, 0);
    // The second argument marks the frame as holding two images, the third picks the lower one.
    TessarayVideoOutFrame top(&whole, true, false);
    TessarayVideoOutFrame bottom(&whole, true, true);
    EXPECT_EQ(bottom.GetHeight(), 540);
    void* data = nullptr;
    bottom.GetBytes(&data);
    // The lower image starts after 540 rows: 540 * 5120 = 2764800 bytes.
    EXPECT_EQ(static_cast<uint8_t*>(data) - bytes.data(), 2764800);
    top.GetBytes(&data);
    EXPECT_EQ(data, bytes.data());
    EXPECT_EQ(bottom.Get3DPackingFormat(), bmdVideo3DPackingRightOnly);
    EXPECT_EQ(top.Get3DPackingFormat(), bmdVideo3DPackingLeftOnly);

    IDeckLinkVideoFrame* eye = &whole;
    // S_FALSE passes a SUCCEEDED check, so a caller must compare with S_OK before it uses the eye.
    EXPECT_EQ(top.GetFrameForRightEye(&eye), S_FALSE);
    top.setRightEyeFrame(&rightEye);
    bottom.setRightEyeFrame(&rightEye);
    EXPECT_EQ(top.GetFrameForRightEye(&eye), S_OK);
    EXPECT_EQ(eye, &rightEye);
    // The lower half is itself the right eye, so it offers no other one even after one was set.
    EXPECT_EQ(bottom.GetFrameForRightEye(&eye), S_FALSE);
    EXPECT_EQ(top.AddRef(), 1u);
    EXPECT_EQ(top.GetWidth(), 1920);
}
