#pragma once
// The short texts that travel with every preview frame to the channel's output, where the
// character overlay draws them: channel label (key 0), record status (1), timecode (2), file
// or take name (4) and GPS position (5). Key 3 is never filled.

#include "utils/GpsPosition.h"
#include "utils/TessarayTimecode.h"

#include <map>
#include <string>

namespace Capture {

using OverlayTextMap = std::map<int, std::string>;

// What the overlay texts are made of, read by the capture manager under its locks.
struct OverlayInputs {
    std::string channelLabel;
    bool recording = false;
    // Of the overlay timecode source; a zero timecode at base 30 when the frame has none.
    TessarayTimecode timecode;
    // timecodeBurnIn.showIrigDateEnabled of the first encoder whose parameters carry a
    // resolution: an IRIG timecode is preceded by its date.
    bool irigDate = false;
    std::string primaryFileName; // encoder 0's current primary file
    std::string takeName; // of encoder 0's record parameters
    GpsPosition gps;
};

void updateOverlayTexts(OverlayTextMap& texts, const OverlayInputs& inputs);

// "Long: …\nLat: …\nAlt: …\n" in the default stream format.
std::string gpsOverlayText(const GpsPosition& position);

} // namespace Capture
