#pragma once
// The UK DPP / AS-11 programme metadata record that the programme settings fill and the OP1a
// writers store; the encoder parameters carry one.

#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <string>
#include <vector>

// One part of a programme: where it starts and how long it runs.
struct TessarayDPPPart {
    TessarayTimecodeValue timecode;
    TessarayTimecodeValue duration;
};

// UK DPP / AS-11 programme metadata. Strings start empty; the numbers are given when the record
// is filled from the programme settings.
struct TessarayDPPMetadata {
    // Descriptive
    std::string seriesTitle, programmeTitle, episodeTitle, productNumber, synopsis, originator;
    int32_t copyrightYear = 0;
    std::string otherIdentifier, type, genre, distributor;
    // Additional information
    uint8_t textlessElements = 0;
    bool programmeText = false;
    int32_t language = 0;
    // Video
    int32_t pictureRatio = 0, afd = 0, video3D = 0;
    bool productPlacement = false;
    int32_t pse = 0;
    std::string manufacturer, model;
    // Timecodes
    TessarayTimecodeValue identifier; // the ident clock
    std::vector<TessarayDPPPart> parts;
    std::string videoComments, audioComment;
    // Audio
    int32_t trackLayout = 0;
    int32_t audioDescription = 0; // 2 AD mix, 1 control data and narration, 0 none
    int32_t loudnessStandard = 0, primaryLanguage = 0;
    int32_t secondaryLanguage = -1; // track layouts 5 and 6 only
    int32_t tertiaryLanguage = -1; // track layout 6 only
    // Access services
    int32_t signing = 0, signingLanguage = 0, openCaption = 0, captionLanguage = 0;
    // Completion date, all 0 when unknown
    int32_t completionYear = 0, completionDay = 0, completionMonth = 0;
    std::string contactTelephone, contactEmail;
    int32_t firstPartNumber = 0;
};
