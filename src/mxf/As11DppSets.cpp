#include "mxf/As11DppSets.h"

namespace mxf {

namespace {

struct DescriptiveSetRow {
    const char* name;
    Key key;
    const char* parent;
};

// Items are numbered within their class: `number` goes into byte `at` of the class's item key.
struct DescriptiveItemRow {
    const char* name;
    uint8_t number;
    ItemType type;
    bool required;
};

constexpr Ul itemKey(Ul base, size_t at, uint8_t number)
{
    base.bytes[at] = number;
    return base;
}

void registerItems(DataModel& model, const char* set, const Ul& base, size_t at,
                   std::initializer_list<DescriptiveItemRow> items)
{
    for (const DescriptiveItemRow& row : items)
        model.registerItemDef(set, row.name, itemKey(base, at, row.number), 0, row.type, row.required);
}

constexpr DescriptiveSetRow kAs11Sets[] = {
    {"AS11Fw", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.07.01.0b.01.01.00"), "DMFramework"},
    {"DMSegFw", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.07.01.01.01.01.00"), "DMFramework"},
    {"AS11SegFw", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.07.01.0b.02.01.00"), "DMSegFw"},
};
constexpr Key kDppSetKey = ulFromText("06.0e.2b.34.02.53.01.01.0d.0c.01.01.01.01.00.00");

constexpr Ul kAs11CoreItems = ulFromText("06.0e.2b.34.01.01.01.01.0d.01.07.01.0b.01.01.00");
constexpr Ul kAs11SegmentationItems = ulFromText("06.0e.2b.34.01.01.01.01.0d.01.07.01.0b.02.01.00");
constexpr Ul kDppItems = ulFromText("06.0e.2b.34.01.01.01.01.0d.0c.01.01.01.01.00.00");

} // namespace

void registerAs11Definitions(DataModel& model)
{
    for (const DescriptiveSetRow& row : kAs11Sets)
        model.registerSetDef(row.name, row.key, row.parent);
    registerItems(model, "AS11Fw", kAs11CoreItems, 15,
                  {
                      {"AS11SeriesTitle", 0x01, ItemType::Utf16String, true},
                      {"AS11ProgrammeTitle", 0x02, ItemType::Utf16String, true},
                      {"AS11EpisodeTitleNumber", 0x03, ItemType::Utf16String, true},
                      {"AS11ShimName", 0x04, ItemType::Utf16String, true},
                      {"AS11AudioTrackLayout", 0x05, ItemType::UInt8, true},
                      {"AS11PrimaryAudioLanguage", 0x06, ItemType::Utf16String, true},
                      {"AS11ClosedCaptionsPresent", 0x07, ItemType::Boolean, true},
                      {"AS11ClosedCaptionsType", 0x08, ItemType::UInt8, false},
                      {"AS11ClosedCaptionsLanguage", 0x09, ItemType::Utf16String, false},
                      {"AS11ShimVersion", 0x0a, ItemType::VersionType, true},
                  });
    registerItems(model, "AS11SegFw", kAs11SegmentationItems, 15,
                  {
                      {"AS11PartNumber", 0x01, ItemType::UInt16, true},
                      {"AS11PartTotal", 0x02, ItemType::UInt16, true},
                  });
    model.finalise();
}

void registerDppDefinitions(DataModel& model)
{
    model.registerSetDef("DPPFw", kDppSetKey, "DMFramework");
    registerItems(model, "DPPFw", kDppItems, 14,
                  {
                      {"DPPProductionNumber", 0x01, ItemType::Utf16String, true},
                      {"DPPSynopsis", 0x02, ItemType::Utf16String, true},
                      {"DPPOriginator", 0x03, ItemType::Utf16String, true},
                      {"DPPCopyrightYear", 0x04, ItemType::UInt16, true},
                      {"DPPOtherIdentifier", 0x05, ItemType::Utf16String, false},
                      {"DPPOtherIdentifierType", 0x06, ItemType::Utf16String, false},
                      {"DPPGenre", 0x07, ItemType::Utf16String, false},
                      {"DPPDistributor", 0x08, ItemType::Utf16String, false},
                      {"DPPPictureRatio", 0x09, ItemType::Rational, false},
                      {"DPP3D", 0x0a, ItemType::Boolean, true},
                      {"DPP3DType", 0x0b, ItemType::UInt8, false},
                      {"DPPProductPlacement", 0x0c, ItemType::Boolean, false},
                      {"DPPFPAPass", 0x0d, ItemType::UInt8, false},
                      {"DPPFPAManufacturer", 0x0e, ItemType::Utf16String, false},
                      {"DPPFPAVersion", 0x0f, ItemType::Utf16String, false},
                      {"DPPVideoComments", 0x10, ItemType::Utf16String, false},
                      {"DPPSecondaryAudioLanguage", 0x11, ItemType::Utf16String, true},
                      {"DPPTertiaryAudioLanguage", 0x12, ItemType::Utf16String, true},
                      {"DPPAudioLoudnessStandard", 0x13, ItemType::UInt8, true},
                      {"DPPAudioComments", 0x14, ItemType::Utf16String, false},
                      {"DPPLineUpStart", 0x15, ItemType::Position, true},
                      {"DPPIdentClockStart", 0x16, ItemType::Position, true},
                      {"DPPTotalNumberOfParts", 0x17, ItemType::UInt16, true},
                      {"DPPTotalProgrammeDuration", 0x18, ItemType::Length, true},
                      {"DPPAudioDescriptionPresent", 0x19, ItemType::Boolean, true},
                      {"DPPAudioDescriptionType", 0x1a, ItemType::UInt8, false},
                      {"DPPOpenCaptionsPresent", 0x1b, ItemType::Boolean, true},
                      {"DPPOpenCaptionsType", 0x1c, ItemType::UInt8, false},
                      {"DPPOpenCaptionsLanguage", 0x1d, ItemType::Utf16String, false},
                      {"DPPSigningPresent", 0x1e, ItemType::UInt8, true},
                      {"DPPSignLanguage", 0x1f, ItemType::UInt8, false},
                      {"DPPCompletionDate", 0x20, ItemType::Timestamp, true},
                      {"DPPTextlessElementsExist", 0x21, ItemType::Boolean, false},
                      {"DPPProgrammeHasText", 0x22, ItemType::Boolean, false},
                      {"DPPProgrammeTextLanguage", 0x23, ItemType::Utf16String, false},
                      {"DPPContactEmail", 0x24, ItemType::Utf16String, true},
                      {"DPPContactTelephoneNumber", 0x25, ItemType::Utf16String, true},
                  });
    model.finalise();
}

void registerAs11DppClasses(HeaderMetadata& header)
{
    registerAs11Definitions(header.dataModel());
    registerDppDefinitions(header.dataModel());
    header.registerClass<AS11Fw>();
    header.registerClass<DMSegFw>();
    header.registerClass<AS11SegFw>();
    header.registerClass<DPPFw>();
}

} // namespace mxf
