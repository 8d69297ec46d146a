#include "sdk/decklink/OutputFrame.h"

#include "sdk/decklink/FrameParts.h"
#include "sdk/decklink/VideoFrameBase.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace decklink {

namespace {

constexpr size_t kFrameAlignment = 64;
constexpr int32_t kMaxDimension = 8192;

// Reads the numbers, flags and user bits of a timecode object into `value`; what GetComponents
// answered.
HRESULT readTimecode(IDeckLinkTimecode* timecode, vcard::CardTimecode& value)
{
    const HRESULT hr = timecode->GetComponents(&value.hours, &value.minutes, &value.seconds, &value.frames);
    if (hr != S_OK)
        return hr;
    value.dropFrame = (timecode->GetFlags() & bmdTimecodeIsDropFrame) != 0;
    timecode->GetTimecodeUserBits(&value.userBits);
    return S_OK;
}

class OutputFrameImpl final : public VideoFrameBase<OutputFrameImpl, IDeckLinkMutableVideoFrame> {
public:
    OutputFrameImpl(int32_t width, int32_t height, int32_t rowBytes, BMDPixelFormat pixelFormat, BMDFrameFlags flags,
                    void* data, IDeckLinkMemoryAllocator* allocator)
        : VideoFrameBase(width, height, rowBytes, pixelFormat, flags, data), allocator_(allocator)
    {
    }

    ~OutputFrameImpl()
    {
        if (allocator_)
            allocator_->ReleaseBuffer(data_);
        else
            std::free(data_);
    }

    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        return answer(iid, out, {{IID_IDeckLinkMutableVideoFrame, this}, {IID_IDeckLinkVideoFrame, this}});
    }

    HRESULT GetTimecode(BMDTimecodeFormat, IDeckLinkTimecode** timecode) override
    {
        if (!timecode)
            return E_POINTER;
        std::lock_guard hold(partsLock_);
        *timecode = timecode_ ? createTimecode(*timecode_) : nullptr;
        return *timecode ? S_OK : S_FALSE;
    }

    HRESULT GetAncillaryData(IDeckLinkVideoFrameAncillary** ancillary) override
    {
        if (!ancillary)
            return E_POINTER;
        std::lock_guard hold(partsLock_);
        *ancillary = ancillary_.get();
        if (!*ancillary)
            return S_FALSE;
        ancillary_->AddRef();
        return S_OK;
    }

    HRESULT SetFlags(BMDFrameFlags flags) override
    {
        flags_ = flags;
        return S_OK;
    }

    HRESULT SetTimecode(BMDTimecodeFormat, IDeckLinkTimecode* timecode) override
    {
        std::lock_guard hold(partsLock_);
        if (!timecode) {
            timecode_.reset();
            return S_OK;
        }
        vcard::CardTimecode value;
        const HRESULT hr = readTimecode(timecode, value);
        if (hr == S_OK)
            timecode_ = value;
        return hr;
    }

    HRESULT SetTimecodeFromComponents(BMDTimecodeFormat, uint8_t hours, uint8_t minutes, uint8_t seconds, uint8_t frames,
                                      BMDTimecodeFlags flags) override
    {
        std::lock_guard hold(partsLock_);
        timecode_ = vcard::CardTimecode{hours, minutes, seconds, frames, (flags & bmdTimecodeIsDropFrame) != 0, 0};
        return S_OK;
    }

    HRESULT SetAncillaryData(IDeckLinkVideoFrameAncillary* ancillary) override
    {
        std::lock_guard hold(partsLock_);
        ancillary_ = ComPtr<IDeckLinkVideoFrameAncillary>(ancillary);
        return S_OK;
    }

    HRESULT SetTimecodeUserBits(BMDTimecodeFormat, BMDTimecodeUserBits userBits) override
    {
        std::lock_guard hold(partsLock_);
        if (!timecode_)
            return E_ACCESSDENIED;
        timecode_->userBits = userBits;
        return S_OK;
    }

private:
    ComPtr<IDeckLinkMemoryAllocator> allocator_{};
    // The card reads a frame's timecode and ancillary data while it airs the frame; the host may
    // set them again meanwhile for the frame's next schedule.
    std::mutex partsLock_;
    std::optional<vcard::CardTimecode> timecode_;
    ComPtr<IDeckLinkVideoFrameAncillary> ancillary_;
};

// Copies `frame`'s rows into `to` (rows of `mode`'s layout length).
bool copyPicture(IDeckLinkVideoFrame* frame, std::vector<uint8_t>& to, uint32_t rowBytes, int height)
{
    void* bytes = nullptr;
    if (frame->GetBytes(&bytes) != S_OK || !bytes)
        return false;
    const auto pitch = static_cast<size_t>(frame->GetRowBytes());
    // Appended row by row rather than resized and copied over: the card's memory is written
    // once, not cleared first, since every frame the card airs passes through here.
    to.clear();
    to.reserve(static_cast<size_t>(rowBytes) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        const auto* from = static_cast<const uint8_t*>(bytes) + row * pitch;
        to.insert(to.end(), from, from + rowBytes);
    }
    return true;
}

} // namespace

IDeckLinkMutableVideoFrame* createOutputFrame(int32_t width, int32_t height, int32_t rowBytes, BMDPixelFormat pixelFormat,
                                              BMDFrameFlags flags, IDeckLinkMemoryAllocator* allocator)
{
    const auto layout = layoutOf(pixelFormat);
    if (!layout || width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension
        || rowBytes < static_cast<int32_t>(vcard::rowBytes(*layout, width)))
        return nullptr;
    const size_t size = static_cast<size_t>(rowBytes) * static_cast<size_t>(height);
    void* data = nullptr;
    if (allocator) {
        if (allocator->AllocateBuffer(static_cast<uint32_t>(size), &data) != S_OK)
            data = nullptr;
    } else {
        data = std::aligned_alloc(kFrameAlignment, (size + kFrameAlignment - 1) / kFrameAlignment * kFrameAlignment);
    }
    if (!data)
        return nullptr;
    return new OutputFrameImpl(width, height, rowBytes, pixelFormat, flags, data, allocator);
}

bool fitsMode(IDeckLinkVideoFrame* frame, const DisplayModeInfo& mode)
{
    const auto layout = layoutOf(frame->GetPixelFormat());
    return layout && frame->GetWidth() == mode.format.width && frame->GetHeight() == mode.format.height
        && frame->GetRowBytes() >= static_cast<long>(vcard::rowBytes(*layout, mode.format.width));
}

vcard::CardFramePtr copyToCardFrame(IDeckLinkVideoFrame* frame, const DisplayModeInfo& mode, bool dualStream,
                                    vcard::FrameRecycler& frames)
{
    auto card = frames.make(0);
    card->format = mode.format;
    card->layout = *layoutOf(frame->GetPixelFormat());
    card->rowBytes = vcard::rowBytes(card->layout, mode.format.width);
    if (!copyPicture(frame, card->video, card->rowBytes, mode.format.height))
        return nullptr;

    void* ext = nullptr;
    if (dualStream && frame->QueryInterface(IID_IDeckLinkVideoFrame3DExtensions, &ext) == S_OK && ext) {
        auto extensions = ComPtr<IDeckLinkVideoFrame3DExtensions>::adopt(static_cast<IDeckLinkVideoFrame3DExtensions*>(ext));
        IDeckLinkVideoFrame* right = nullptr;
        if (extensions->GetFrameForRightEye(&right) == S_OK && right) {
            auto rightEye = ComPtr<IDeckLinkVideoFrame>::adopt(right);
            if (fitsMode(right, mode))
                copyPicture(right, card->rightVideo, card->rowBytes, mode.format.height);
        }
    }

    IDeckLinkTimecode* tc = nullptr;
    if (frame->GetTimecode(bmdTimecodeRP188VITC1, &tc) == S_OK && tc) {
        auto timecode = ComPtr<IDeckLinkTimecode>::adopt(tc);
        vcard::CardTimecode value;
        if (readTimecode(tc, value) == S_OK)
            card->timecode = value;
    }

    IDeckLinkVideoFrameAncillary* anc = nullptr;
    if (frame->GetAncillaryData(&anc) == S_OK && anc) {
        auto ancillary = ComPtr<IDeckLinkVideoFrameAncillary>::adopt(anc);
        // Only our own ancillary objects say how many lines they hold.
        if (const auto* lines = dynamic_cast<AncillaryLines*>(anc); lines && lines->bytes().size() == card->rowBytes * kVancLines)
            card->vanc = lines->bytes();
    }
    return card;
}

} // namespace decklink
