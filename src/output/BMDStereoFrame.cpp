/*
 * Joins two device frames into one COM object that can be passed on as a single mutable frame.
 * Calls on the frame interface, reads and writes alike, go to the left eye, while the 3D
 * extensions interface leads to the right eye. A change made through the pair therefore does not
 * reach the right eye's frame, which has to be prepared on its own.
 */
#include "output/BMDStereoFrame.h"

#include "sdk/decklink/ComObject.h"

namespace {

class StereoFrame final
    : public decklink::ComObject<StereoFrame, IDeckLinkMutableVideoFrame, IDeckLinkVideoFrame3DExtensions> {
public:
    // Adopting takes over the caller's reference without adding one, so the caller must not
    // release either eye afterwards.
    StereoFrame(IDeckLinkMutableVideoFrame* left, IDeckLinkMutableVideoFrame* right)
        : m_left(decklink::ComPtr<IDeckLinkMutableVideoFrame>::adopt(left))
        , m_right(decklink::ComPtr<IDeckLinkMutableVideoFrame>::adopt(right))
    {
    }

    // The object has two interface bases at different addresses, so each id must be paired with a
    // pointer cast to its own base. The mutable frame interface derives from the plain one, which
    // is why both of those ids share a pointer.
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        auto* frame = static_cast<IDeckLinkMutableVideoFrame*>(this);
        return answer(iid, out,
                      {{IID_IDeckLinkMutableVideoFrame, frame},
                       {IID_IDeckLinkVideoFrame, frame},
                       {IID_IDeckLinkVideoFrame3DExtensions, static_cast<IDeckLinkVideoFrame3DExtensions*>(this)}});
    }

    long GetWidth() override { return m_left->GetWidth(); }
    long GetHeight() override { return m_left->GetHeight(); }
    long GetRowBytes() override { return m_left->GetRowBytes(); }
    BMDPixelFormat GetPixelFormat() override { return m_left->GetPixelFormat(); }
    BMDFrameFlags GetFlags() override { return m_left->GetFlags(); }
    HRESULT GetBytes(void** buffer) override { return m_left->GetBytes(buffer); }
    HRESULT GetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode** timecode) override
    {
        return m_left->GetTimecode(format, timecode);
    }
    HRESULT GetAncillaryData(IDeckLinkVideoFrameAncillary** ancillary) override
    {
        return m_left->GetAncillaryData(ancillary);
    }
    HRESULT SetFlags(BMDFrameFlags flags) override { return m_left->SetFlags(flags); }
    HRESULT SetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode* timecode) override
    {
        return m_left->SetTimecode(format, timecode);
    }
    HRESULT SetTimecodeFromComponents(BMDTimecodeFormat format, uint8_t hours, uint8_t minutes, uint8_t seconds,
                                      uint8_t frames, BMDTimecodeFlags flags) override
    {
        return m_left->SetTimecodeFromComponents(format, hours, minutes, seconds, frames, flags);
    }
    HRESULT SetAncillaryData(IDeckLinkVideoFrameAncillary* ancillary) override
    {
        return m_left->SetAncillaryData(ancillary);
    }
    HRESULT SetTimecodeUserBits(BMDTimecodeFormat format, BMDTimecodeUserBits userBits) override
    {
        return m_left->SetTimecodeUserBits(format, userBits);
    }

    // Says that the bytes of this frame hold the left eye alone, so the right eye has to be
    // fetched with GetFrameForRightEye.
    BMD3DPackingFormat Get3DPackingFormat() override { return bmdVideo3DPackingLeftOnly; }
    HRESULT GetFrameForRightEye(IDeckLinkVideoFrame** rightEye) override
    {
        if (!rightEye)
            return E_POINTER;
        // A COM out-parameter hands the caller a reference to release; without this AddRef that
        // release would use up the one m_right holds.
        m_right->AddRef();
        *rightEye = m_right.get();
        return S_OK;
    }

private:
    const decklink::ComPtr<IDeckLinkMutableVideoFrame> m_left;
    const decklink::ComPtr<IDeckLinkMutableVideoFrame> m_right;
};

} // namespace

IDeckLinkMutableVideoFrame* createBMDStereoFrame(IDeckLinkMutableVideoFrame* left, IDeckLinkMutableVideoFrame* right)
{
    return new StereoFrame(left, right);
}
