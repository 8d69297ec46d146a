#include "sdk/decklink/DisplayModes.h"

namespace decklink {

namespace {

DisplayModeInfo row(BMDDisplayMode mode, const char* format, BMDFieldDominance dominance)
{
    const auto f = *vcard::parseVideoFormat(format);
    // Whole rates count in thousandths of a second, 1001 rates in their own ticks.
    const bool ntscRate = f.rate.den == 1001;
    return DisplayModeInfo{mode, f, dominance, ntscRate ? 1001 : 1000, ntscRate ? f.rate.num : f.rate.num * 1000};
}

class DisplayModeImpl final : public ComObject<DisplayModeImpl, IDeckLinkDisplayMode> {
public:
    explicit DisplayModeImpl(const DisplayModeInfo& info) : info_(info) {}

    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        return answer(iid, out, {{IID_IDeckLinkDisplayMode, this}});
    }
    BMDDisplayMode GetDisplayMode() override { return info_.mode; }
    HRESULT GetFrameRate(BMDTimeValue* frameDuration, BMDTimeScale* timeScale) override
    {
        if (!frameDuration || !timeScale)
            return E_POINTER;
        *frameDuration = info_.frameDuration;
        *timeScale = info_.timeScale;
        return S_OK;
    }
    BMDFieldDominance GetFieldDominance() override { return info_.dominance; }

private:
    const DisplayModeInfo info_;
};

class DisplayModeIteratorImpl final : public ComObject<DisplayModeIteratorImpl, IDeckLinkDisplayModeIterator> {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        return answer(iid, out, {{IID_IDeckLinkDisplayModeIterator, this}});
    }
    HRESULT Next(IDeckLinkDisplayMode** mode) override
    {
        if (!mode)
            return E_POINTER;
        const auto& modes = displayModes();
        *mode = next_ < modes.size() ? createDisplayMode(modes[next_++]) : nullptr;
        return *mode ? S_OK : S_FALSE;
    }

private:
    size_t next_ = 0;
};

} // namespace

const std::vector<DisplayModeInfo>& displayModes()
{
    static const std::vector<DisplayModeInfo> modes{
        row(bmdModeNTSC, "486i59.94", bmdLowerFieldFirst),
        row(bmdModeNTSC2398, "486p23.98", bmdProgressiveFrame),
        row(bmdModeNTSCp, "486p29.97", bmdProgressiveFrame),
        row(bmdModePAL, "576i50", bmdUpperFieldFirst),
        row(bmdModePALp, "576p25", bmdProgressiveFrame),
        row(bmdModeHD720p50, "720p50", bmdProgressiveFrame),
        row(bmdModeHD720p5994, "720p59.94", bmdProgressiveFrame),
        row(bmdModeHD720p60, "720p60", bmdProgressiveFrame),
        row(bmdModeHD1080i50, "1080i50", bmdUpperFieldFirst),
        row(bmdModeHD1080i5994, "1080i59.94", bmdUpperFieldFirst),
        row(bmdModeHD1080i6000, "1080i60", bmdUpperFieldFirst),
        row(bmdModeHD1080p2398, "1080p23.98", bmdProgressiveFrame),
        row(bmdModeHD1080p24, "1080p24", bmdProgressiveFrame),
        row(bmdModeHD1080p25, "1080p25", bmdProgressiveFrame),
        row(bmdModeHD1080p2997, "1080p29.97", bmdProgressiveFrame),
        row(bmdModeHD1080p30, "1080p30", bmdProgressiveFrame),
        row(bmdModeHD1080p50, "1080p50", bmdProgressiveFrame),
        row(bmdModeHD1080p5994, "1080p59.94", bmdProgressiveFrame),
        row(bmdModeHD1080p6000, "1080p60", bmdProgressiveFrame),
        row(bmdMode2k2398, "2048x1080p23.98", bmdProgressiveFrame),
        row(bmdMode2k24, "2048x1080p24", bmdProgressiveFrame),
        row(bmdMode2k25, "2048x1080p25", bmdProgressiveFrame),
    };
    return modes;
}

std::optional<DisplayModeInfo> findDisplayMode(BMDDisplayMode mode)
{
    for (const auto& m : displayModes()) {
        if (m.mode == mode)
            return m;
    }
    return std::nullopt;
}

std::optional<DisplayModeInfo> findDisplayMode(const vcard::VideoFormat& format)
{
    for (const auto& m : displayModes()) {
        if (m.format == format)
            return m;
    }
    return std::nullopt;
}

std::optional<vcard::PixelLayout> layoutOf(BMDPixelFormat pixelFormat)
{
    if (pixelFormat == bmdFormat8BitYUV)
        return vcard::PixelLayout::Uyvy8;
    if (pixelFormat == bmdFormat10BitYUV)
        return vcard::PixelLayout::V210;
    return std::nullopt;
}

BMDPixelFormat pixelFormatOf(vcard::PixelLayout layout)
{
    return layout == vcard::PixelLayout::V210 ? bmdFormat10BitYUV : bmdFormat8BitYUV;
}

IDeckLinkDisplayMode* createDisplayMode(const DisplayModeInfo& info)
{
    return new DisplayModeImpl(info);
}

HRESULT answerModeSupport(bool supported, const std::optional<DisplayModeInfo>& info, BMDDisplayModeSupport* support,
                          IDeckLinkDisplayMode** resultMode)
{
    if (!support)
        return E_POINTER;
    *support = supported ? bmdDisplayModeSupported : bmdDisplayModeNotSupported;
    if (resultMode)
        *resultMode = supported ? createDisplayMode(*info) : nullptr;
    return S_OK;
}

IDeckLinkDisplayModeIterator* createDisplayModeIterator()
{
    return new DisplayModeIteratorImpl();
}

} // namespace decklink
