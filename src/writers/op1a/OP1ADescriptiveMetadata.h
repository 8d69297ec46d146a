#pragma once
// The AS-11 core, UK DPP and AS-11 segmentation metadata of a UK DPP OP1a file, each reached
// from a descriptive metadata track of the material package. The values come from the
// programme settings; the segmentation follows the programme parts given, or, without parts,
// is made at close as one part that runs from 10:00:00:00 (after a line-up that starts at
// 09:58:00:00 or 09:59:30:00) or from the first frame to the last.

#include <utility>

#include <cstdint>
#include <string>
#include <vector>

namespace mxf {
class DPPFw;
}
class OP1AWriter;

struct DppProgrammePart {
    int32_t hours = 0, minutes = 0, seconds = 0, frames = 0; // start
    int32_t durationHours = 0, durationMinutes = 0, durationSeconds = 0, durationFrames = 0;
};

struct DppHeaderInfo {
    std::string seriesTitle, programmeTitle, episodeTitleNumber, productionNumber, synopsis, originator;
    std::string otherIdentifier, otherIdentifierType, genre, distributor, videoComments, audioComments;
    std::string contactEmail, contactTelephoneNumber, fpaManufacturer, fpaVersion;
    // Three-letter language codes.
    std::string primaryAudioLanguage, secondaryAudioLanguage, tertiaryAudioLanguage, openCaptionsLanguage,
        programmeTextLanguage;
    uint8_t audioTrackLayout = 3;
    // Numerator in the upper, denominator in the lower 16 bits.
    uint32_t pictureRatio = (16u << 16) | 9;
    int32_t copyrightYear = 0;
    int32_t fpaPass = 2; // 2: not tested
    int32_t video3D = 0; // 0 none, else the 3D type + 1
    int32_t audioDescription = 0; // 0 none, else the type + 1
    int32_t signing = 0;
    int32_t signLanguage = 0;
    int32_t audioLoudnessStandard = 0;
    int32_t firstPartNumber = 1;
    bool textlessElementsExist = false;
    bool programmeHasText = false;
    bool openCaptionsPresent = false;
    int32_t openCaptionsType = 0;
    int32_t productPlacement = -1; // -1: not said
    int64_t identClockStart = 0; // frames at 25 per second
    std::vector<DppProgrammePart> parts;
};

class OP1ADescriptiveMetadata {
public:
    explicit OP1ADescriptiveMetadata(DppHeaderInfo info) : m_info(std::move(info)) {}

    // Adds the frameworks and their tracks to the writer's header metadata, just built and not
    // yet written. Throws MxfException when the MXF layer refuses a set or item.
    void add(OP1AWriter& writer);
    // Without programme parts: the segmentation of the edit units written, and the programme
    // duration, added before the header metadata is written again at close.
    void completeSegmentation(OP1AWriter& writer);

private:
    void addDppItems(OP1AWriter& writer, int64_t start);
    void addSegmentationTrack(OP1AWriter& writer, const std::vector<std::pair<int64_t, int64_t>>& gapsAndParts,
                              uint16_t firstPart);

    DppHeaderInfo m_info;
    bool m_lineUpStart = false;
    bool m_segmentationAtClose = false;
    mxf::DPPFw* m_dpp = nullptr;
};
