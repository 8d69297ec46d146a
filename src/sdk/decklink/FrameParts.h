#pragma once
// The small objects a frame hands out: its RP188 timecode and its vertical ancillary lines.

#include "sdk/decklink/ComObject.h"
#include "sdk/vcard/CardTimecode.h"

#include <vector>

namespace decklink {

// Ancillary lines kept per frame, from line 1 on.
constexpr uint32_t kVancLines = 32;

IDeckLinkTimecode* createTimecode(const vcard::CardTimecode& value);

// Lines of `rowBytes` each, starting black in `layout`, or taken over from `lines` when those
// hold all kVancLines.
class AncillaryLines final : public ComObject<AncillaryLines, IDeckLinkVideoFrameAncillary> {
public:
    AncillaryLines(vcard::PixelLayout layout, uint32_t rowBytes, std::vector<uint8_t> lines = {});

    HRESULT QueryInterface(REFIID iid, void** out) override;
    HRESULT GetBufferForVerticalBlankingLine(uint32_t lineNumber, void** buffer) override;

    const std::vector<uint8_t>& bytes() const { return lines_; }

private:
    const uint32_t rowBytes_;
    std::vector<uint8_t> lines_;
};

} // namespace decklink
