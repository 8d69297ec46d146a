#pragma once
// The display modes of the facade: one table row per mode with its picture format on the
// wire, and the display-mode objects handed to clients.

#include "sdk/decklink/ComObject.h"
#include "sdk/vcard/VideoFormat.h"

#include <optional>
#include <vector>

namespace decklink {

struct DisplayModeInfo {
    BMDDisplayMode mode;
    vcard::VideoFormat format;
    BMDFieldDominance dominance;
    BMDTimeValue frameDuration; // in timeScale units
    BMDTimeScale timeScale;
};

const std::vector<DisplayModeInfo>& displayModes();
std::optional<DisplayModeInfo> findDisplayMode(BMDDisplayMode mode);
std::optional<DisplayModeInfo> findDisplayMode(const vcard::VideoFormat& format);
std::optional<vcard::PixelLayout> layoutOf(BMDPixelFormat pixelFormat);
BMDPixelFormat pixelFormatOf(vcard::PixelLayout layout);

// A new display-mode object (one reference).
IDeckLinkDisplayMode* createDisplayMode(const DisplayModeInfo& info);
// Answers whether a mode is supported: `support`, and the mode object (one reference, null when
// not supported) where `resultMode` asks for it. `info` is the mode looked up, set when supported.
HRESULT answerModeSupport(bool supported, const std::optional<DisplayModeInfo>& info, BMDDisplayModeSupport* support,
                          IDeckLinkDisplayMode** resultMode);
// A new iterator over the whole table (one reference).
IDeckLinkDisplayModeIterator* createDisplayModeIterator();

} // namespace decklink
