#pragma once
// The descriptive metadata of AS-11 and UK DPP delivery files: the AS-11 core framework, the
// AS-11 programme segmentation framework and the UK DPP framework, their items and the scheme
// labels a Preface lists for them. None of these classes is in the baseline model: a writer
// (or a reader that wants them typed) registers them on its header metadata's model. Every
// item is registered without a static local tag; the primer gives each one when it is written.

#include "mxf/HeaderMetadata.h"
#include "mxf/MxfSetClasses.h"

namespace mxf {

constexpr Ul kAs11CoreScheme = ulFromText("06.0e.2b.34.04.01.01.01.0d.01.07.01.0b.01.00.00");
constexpr Ul kAs11SegmentationScheme = ulFromText("06.0e.2b.34.04.01.01.01.0d.01.07.01.0b.02.00.00");
constexpr Ul kUkDppScheme = ulFromText("06.0e.2b.34.04.01.01.01.0d.0c.01.01.01.00.00.00");

// Registers the AS-11 core and segmentation classes (and the segmentation framework they
// derive from), then finalises the model. Throws MxfException when they are there already.
void registerAs11Definitions(DataModel& model);
// Registers the UK DPP framework class, then finalises the model.
void registerDppDefinitions(DataModel& model);
// Both registrations, and typed set classes for them on `header` (for reading back).
void registerAs11DppClasses(HeaderMetadata& header);

class AS11Fw : public DMFramework {
public:
    static constexpr const char* kClassName = "AS11Fw";
    using DMFramework::DMFramework;
    MXF_ITEM(std::string, AS11SeriesTitle)
    MXF_ITEM(std::string, AS11ProgrammeTitle)
    MXF_ITEM(std::string, AS11EpisodeTitleNumber)
    MXF_ITEM(std::string, AS11ShimName)
    MXF_ITEM(uint8_t, AS11AudioTrackLayout)
    MXF_ITEM(std::string, AS11PrimaryAudioLanguage)
    MXF_ITEM(bool, AS11ClosedCaptionsPresent)
    MXF_ITEM(uint8_t, AS11ClosedCaptionsType)
    MXF_ITEM(std::string, AS11ClosedCaptionsLanguage)
    MXF_ITEM(uint16_t, AS11ShimVersion)
};

class DMSegFw : public DMFramework {
public:
    static constexpr const char* kClassName = "DMSegFw";
    using DMFramework::DMFramework;
};

class AS11SegFw : public DMSegFw {
public:
    static constexpr const char* kClassName = "AS11SegFw";
    using DMSegFw::DMSegFw;
    MXF_ITEM(uint16_t, AS11PartNumber)
    MXF_ITEM(uint16_t, AS11PartTotal)
};

class DPPFw : public DMFramework {
public:
    static constexpr const char* kClassName = "DPPFw";
    using DMFramework::DMFramework;
    MXF_ITEM(std::string, DPPProductionNumber)
    MXF_ITEM(std::string, DPPSynopsis)
    MXF_ITEM(std::string, DPPOriginator)
    MXF_ITEM(uint16_t, DPPCopyrightYear)
    MXF_ITEM(std::string, DPPOtherIdentifier)
    MXF_ITEM(std::string, DPPOtherIdentifierType)
    MXF_ITEM(std::string, DPPGenre)
    MXF_ITEM(std::string, DPPDistributor)
    MXF_ITEM(Rational, DPPPictureRatio)
    MXF_ITEM(bool, DPP3D)
    MXF_ITEM(uint8_t, DPP3DType)
    MXF_ITEM(bool, DPPProductPlacement)
    MXF_ITEM(uint8_t, DPPFPAPass)
    MXF_ITEM(std::string, DPPFPAManufacturer)
    MXF_ITEM(std::string, DPPFPAVersion)
    MXF_ITEM(std::string, DPPVideoComments)
    MXF_ITEM(std::string, DPPSecondaryAudioLanguage)
    MXF_ITEM(std::string, DPPTertiaryAudioLanguage)
    MXF_ITEM(uint8_t, DPPAudioLoudnessStandard)
    MXF_ITEM(std::string, DPPAudioComments)
    MXF_ITEM(int64_t, DPPLineUpStart)
    MXF_ITEM(int64_t, DPPIdentClockStart)
    MXF_ITEM(uint16_t, DPPTotalNumberOfParts)
    MXF_ITEM(int64_t, DPPTotalProgrammeDuration)
    MXF_ITEM(bool, DPPAudioDescriptionPresent)
    MXF_ITEM(uint8_t, DPPAudioDescriptionType)
    MXF_ITEM(bool, DPPOpenCaptionsPresent)
    MXF_ITEM(uint8_t, DPPOpenCaptionsType)
    MXF_ITEM(std::string, DPPOpenCaptionsLanguage)
    MXF_ITEM(uint8_t, DPPSigningPresent)
    MXF_ITEM(uint8_t, DPPSignLanguage)
    MXF_ITEM(Timestamp, DPPCompletionDate)
    MXF_ITEM(bool, DPPTextlessElementsExist)
    MXF_ITEM(bool, DPPProgrammeHasText)
    MXF_ITEM(std::string, DPPProgrammeTextLanguage)
    MXF_ITEM(std::string, DPPContactEmail)
    MXF_ITEM(std::string, DPPContactTelephoneNumber)
};

} // namespace mxf
