#include "sdk/decklink/FrameParts.h"

#include "sdk/vcard/PicturePacker.h"

namespace decklink {

namespace {

class TimecodeImpl final : public ComObject<TimecodeImpl, IDeckLinkTimecode> {
public:
    explicit TimecodeImpl(const vcard::CardTimecode& value) : value_(value) {}

    HRESULT QueryInterface(REFIID iid, void** out) override { return answer(iid, out, {{IID_IDeckLinkTimecode, this}}); }
    BMDTimecodeBCD GetBCD() override { return value_.bcd(); }
    HRESULT GetComponents(uint8_t* hours, uint8_t* minutes, uint8_t* seconds, uint8_t* frames) override
    {
        if (!hours || !minutes || !seconds || !frames)
            return E_POINTER;
        *hours = value_.hours;
        *minutes = value_.minutes;
        *seconds = value_.seconds;
        *frames = value_.frames;
        return S_OK;
    }
    HRESULT GetString(std::string* text) override
    {
        if (!text)
            return E_POINTER;
        *text = value_.text();
        return S_OK;
    }
    BMDTimecodeFlags GetFlags() override { return value_.dropFrame ? bmdTimecodeIsDropFrame : bmdTimecodeFlagDefault; }
    HRESULT GetTimecodeUserBits(BMDTimecodeUserBits* userBits) override
    {
        if (!userBits)
            return E_POINTER;
        *userBits = value_.userBits;
        return S_OK;
    }

private:
    const vcard::CardTimecode value_;
};

} // namespace

IDeckLinkTimecode* createTimecode(const vcard::CardTimecode& value)
{
    return new TimecodeImpl(value);
}

AncillaryLines::AncillaryLines(vcard::PixelLayout layout, uint32_t rowBytes, std::vector<uint8_t> lines)
    : rowBytes_(rowBytes), lines_(std::move(lines))
{
    if (lines_.size() != static_cast<size_t>(rowBytes) * kVancLines) {
        lines_.assign(static_cast<size_t>(rowBytes) * kVancLines, 0);
        vcard::fillBlackRows(layout, lines_.data(), rowBytes, static_cast<int>(kVancLines));
    }
}

HRESULT AncillaryLines::QueryInterface(REFIID iid, void** out)
{
    return answer(iid, out, {{IID_IDeckLinkVideoFrameAncillary, this}});
}

HRESULT AncillaryLines::GetBufferForVerticalBlankingLine(uint32_t lineNumber, void** buffer)
{
    if (!buffer)
        return E_POINTER;
    *buffer = nullptr;
    if (lineNumber < 1 || lineNumber > kVancLines)
        return E_INVALIDARG;
    *buffer = lines_.data() + static_cast<size_t>(lineNumber - 1) * rowBytes_;
    return S_OK;
}

} // namespace decklink
