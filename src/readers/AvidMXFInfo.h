#pragma once
// What an Avid OP-Atom file says about itself: the essence type, the picture or sound
// parameters, edit rates and durations, start timecode, names and package identifiers. The
// OP-Atom MXF reader reads it before it opens a file, picks codec and picture format from it
// and keeps it with the clip. Reading opens the file, reads the header metadata and closes the
// file again; nothing is kept between calls.

#include "mxf/MxfFile.h"
#include "mxf/MxfTypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct AvidNameValuePair {
    std::string name;
    std::string value;
};

struct AvidMXFInfo {
    std::string clipName;                 // the material package's Name
    std::string projectName;              // the Preface's ProjectName, else the attribute "_PJ"
    mxf::Timestamp clipCreated{};         // the material package's PackageCreationDate
    mxf::Rational projectEditRate{};      // the Preface's, else the first picture track's
    int64_t clipDuration = 0;             // the longest material track, in projectEditRate
    mxf::Umid materialPackageUID{};
    std::vector<AvidNameValuePair> userComments;
    std::vector<AvidNameValuePair> materialPackageAttributes;
    int32_t numVideoTracks = 0;
    int32_t numAudioTracks = 0;
    std::string tracksString;             // "V1 A1-4"
    // Of the material track that refers to this file.
    uint32_t trackNumber = 0;
    int32_t isVideo = 0;
    mxf::Rational editRate{};
    int64_t trackDuration = 0;
    int64_t segmentDuration = 0;          // Duration of the source clip that refers to the file
    int64_t segmentOffset = 0;            // durations of the components before that source clip
    int64_t startTimecode = 0;            // in frames, with the file package's start position
    uint8_t dropFrame = 0;
    int32_t essenceType = 0;              // AvidEssenceType.h
    mxf::Umid fileSourcePackageUID{};
    mxf::Ul essenceContainerLabel{};
    mxf::Ul pictureEssenceCoding{};       // kept only for VC-3 and ProRes (essence types 38, 40)
    uint8_t frameLayout = 255;            // 255: none
    uint32_t depth = 0;
    mxf::Rational aspectRatio{};
    uint32_t storedWidth = 0;
    uint32_t storedHeight = 0;
    uint32_t displayWidth = 0;
    uint32_t displayHeight = 0;
    int32_t avidResolutionID = 0;
    mxf::Rational audioSamplingRate{};
    uint32_t channelCount = 0;
    uint32_t quantizationBits = 0;
    std::string physicalPackageName;      // of the first physical source package
    mxf::Umid physicalSourcePackageUID{};
    int32_t physicalPackageType = 0;      // 1 tape, 2 import, 3 recording, 0 other or none

    int32_t numUserComments() const { return int32_t(userComments.size()); }
    int32_t numMaterialPackageAttributes() const { return int32_t(materialPackageAttributes.size()); }
};

// Results of ReadAvidMXFInfo.
enum : int {
    kAvidInfoSuccess = 0,
    kAvidInfoFailed = -1,
    kAvidInfoCannotOpen = -2,
    kAvidInfoNoHeaderPartition = -3,
    kAvidInfoNotOpAtom = -4,
};

// Fills `info` from the file; any result but 0 leaves it cleared. Each failed step is logged.
int ReadAvidMXFInfo(const std::string& filename, AvidMXFInfo& info);
// The same for a file already open (a memory file, say), read from its start.
int ReadAvidMXFInfo(mxf::MxfFile& file, AvidMXFInfo& info);
// Gives up what the record holds and sets it back as a fresh one; safe on a cleared record.
void ClearAvidMXFInfo(AvidMXFInfo& info);
