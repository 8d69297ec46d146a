// The overlay settings file the set-up pages load: the bytes as that file, read into a
// channel's guides. Every value must come out in its range; a file that reads is saved again,
// and that file must read back to the same guides once its colours and ratios have settled.

#include "FuzzSupport.h"

#include "settings/OverlaySettings.h"

namespace {

bool isPercent(int value)
{
    return value >= 0 && value <= 100;
}

bool inRange(const OverlaySettings& overlay)
{
    const AspectOverlayData& aspect = *overlay.aspect();
    const LetterboxOverlayData& letterbox = *overlay.letterbox();
    const SafeOverlayData& safe = *overlay.safe();
    const GridOverlayData& grid = *overlay.grid();
    const auto gridSize = [](QSize size) {
        return size.width() >= 2 && size.width() <= 16 && size.height() >= 2 && size.height() <= 10;
    };
    return aspect.value() > 0 && aspect.userValue() > 0 && isPercent(aspect.opacity()) &&
           isPercent(letterbox.value()) && isPercent(letterbox.userValue()) && isPercent(safe.value().width()) &&
           isPercent(safe.value().height()) && isPercent(safe.userValue().width()) &&
           isPercent(safe.userValue().height()) && isPercent(safe.opacity()) &&
           (gridSize(grid.value()) || grid.value() == GridOverlayData::Crosshair) && gridSize(grid.userValue()) &&
           isPercent(grid.opacity());
}

QJsonValue jsonOf(const OverlaySettings& overlay)
{
    QJsonValue json;
    QStringList errors;
    FUZZ_CHECK(toJsonValue(json, overlay, errors));
    return json;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromStdString(writeFuzzInput("overlay.xml", data, size));
    OverlaySettings overlay;
    const QJsonValue before = jsonOf(overlay);
    const bool loaded = overlay.loadOverlaySettings(input);
    FUZZ_CHECK(inRange(overlay));
    if (!loaded) {
        FUZZ_CHECK(jsonOf(overlay) == before);
        return 0;
    }
    // An invalid colour is saved as black and a ratio with fifteen digits: one more round
    // brings every value to what the file form holds.
    const QString saved = QString::fromStdString(fuzzFolder() + "/saved.xml");
    OverlaySettings settled;
    FUZZ_CHECK(overlay.saveOverlaySettings(saved) && settled.loadOverlaySettings(saved));
    OverlaySettings again;
    FUZZ_CHECK(settled.saveOverlaySettings(saved) && again.loadOverlaySettings(saved));
    FUZZ_CHECK(jsonOf(again) == jsonOf(settled));
    return 0;
}
