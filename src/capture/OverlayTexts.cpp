/*
 * Fills the numbered overlay texts from one set of inputs, overwriting the entries left by the
 * previous call.
 */
#include "capture/OverlayTexts.h"

#include "utils/PathHelpers.h"

#include <sstream>

namespace Capture {

std::string gpsOverlayText(const GpsPosition& position)
{
    std::ostringstream text;
    // The default format keeps six significant digits, so 12.345678 is written as 12.3457.
    text << "Long: " << position.longitude << "\n"
         << "Lat: " << position.latitude << "\n"
         << "Alt: " << position.altitude << "\n";
    return text.str();
}

void updateOverlayTexts(OverlayTextMap& texts, const OverlayInputs& inputs)
{
    texts[0] = inputs.channelLabel;
    texts[1] = inputs.recording ? "<REC>" : "<READY>";

    const TessarayTimecode& timecode = inputs.timecode;
    std::string timecodeText;
    if (inputs.irigDate && timecode.isIrig())
        timecodeText = timecode.toDateString() + " ";
    // Only bases 50 and 60 ask toString for halved frame numbers.
    const bool halve = timecode.tcBase == 50 || timecode.tcBase == 60;
    texts[2] = timecodeText + timecode.toString({.halveFrames = halve});

    if (inputs.recording) {
        // Trimming works on a copy, since the inputs are const.
        std::string fileName = inputs.primaryFileName;
        trimString(fileName);
        texts[4] = getFileName(fileName);
    } else {
        texts[4] = inputs.takeName;
    }
    texts[5] = gpsOverlayText(inputs.gps);
}

} // namespace Capture
