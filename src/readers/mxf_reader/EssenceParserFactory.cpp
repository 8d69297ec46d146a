/*
 * Chooses the essence parser for a container label. A table built on first use pairs each label
 * with a parser kind and, for some formats, a constant frame size; the lookup returns the first
 * row that matches, and the factory turns that row's kind into a parser object. A label without a
 * row gives a null result, so supporting another label means adding a row, and a new kind also
 * needs a case in the switch.
 */
#include "readers/mxf_reader/EssenceParserFactory.h"

#include "mxf/AvidLabels.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfLog.h"
#include "readers/mxf_reader/FixedSizeEssenceParser.h"
#include "readers/mxf_reader/PCMEssenceParser.h"
#include "readers/mxf_reader/VariableSizeEssenceParser.h"

#include <vector>

using namespace mxf;

namespace {

using Kind = EssenceParserKind;

// DV and DVCPRO: the kind byte of the label names the format, the last byte the wrapping.
struct DvFormat {
    // Also passed to ecDv to build the label, so it must stay the byte the label carries.
    uint8_t kind;
    uint32_t frameSize;
};
constexpr DvFormat kDvFormats[] = {
    {0x01, 120000}, {0x02, 144000}, {0x40, 120000}, {0x41, 144000}, {0x50, 240000},
    {0x51, 288000}, {0x61, 576000}, {0x60, 480000}, {0x63, 288000}, {0x62, 240000},
};
constexpr uint8_t kFrameWrapped = 0x01;
constexpr uint8_t kClipWrapped = 0x02;

// Makes the row for one DV format; the frame size is the same for both wrappings, only the label
// differs.
EssenceParserRow dvRow(const DvFormat& dv, uint8_t wrapping)
{
    return {ecDv(dv.kind, wrapping), Kind::FixedSize, dv.frameSize};
}

// Rows are searched in order, so where a label occurs twice the earlier row decides and the later
// one is never returned. A frame size of 0 means that the table gives none and the factory must
// take it from elsewhere.
std::vector<EssenceParserRow> buildTable()
{
    std::vector<EssenceParserRow> rows;
    // DV, clip-wrapped.
    for (const DvFormat& dv : kDvFormats)
        rows.push_back(dvRow(dv, kClipWrapped));
    // The DNxHD rows carry their frame size, which then overrides the one from the index; the VC-3
    // row has 0 and relies on the index.
    rows.insert(rows.end(), {
        // Avid DNxHD.
        {avidDnxhdClipWrapped(0x01, 0x04), Kind::FixedSize, 188416},
        {avidDnxhdClipWrapped(0x02, 0x02), Kind::FixedSize, 606208},
        {avidDnxhdClipWrapped(0x01, 0x02), Kind::FixedSize, 606208},
        {avidDnxhdClipWrapped(0x02, 0x03), Kind::FixedSize, 917504},
        {avidDnxhdClipWrapped(0x01, 0x03), Kind::FixedSize, 917504},
        {avidDnxhdClipWrapped(0x02, 0x01), Kind::FixedSize, 917504},
        {avidDnxhdClipWrapped(0x01, 0x01), Kind::FixedSize, 917504},
        {avidDnxhdClipWrapped(0x03, 0x03), Kind::FixedSize, 303104},
        {avidDnxhdClipWrapped(0x03, 0x02), Kind::FixedSize, 458752},
        {avidDnxhdClipWrapped(0x02, 0x01), Kind::FixedSize, 917504}, // the label of row 16 again
        {avidDnxhdClipWrapped(0x03, 0x01), Kind::FixedSize, 458752},
        {avidDnxhdClipWrapped(0x04, 0x04), Kind::FixedSize, 1835008},
        // VC-3, clip-wrapped.
        {kEcVc3ClipWrapped, Kind::FixedSize, 0},
    });
    // Uncompressed pictures.
    for (const auto& form : kUncompressedPictureForms)
        rows.push_back({ecUncompressed(form[0], form[1]), Kind::FixedSize, 0});
    // Avid uncompressed and 10-bit RGB pictures.
    for (const uint8_t raster : {0x02, 0x01, 0x03})
        rows.push_back({avidUncompressed10BitClipWrapped(raster), Kind::FixedSize, 0});
    rows.push_back({kAvidRgb10ClipWrapped, Kind::FixedSize, 0});
    // D-10 pictures without sound.
    for (const uint8_t kind : {0x05, 0x03, 0x01, 0x06, 0x04, 0x02})
        rows.push_back({ecD10(kind, 0x7f), Kind::FixedSize, 0});
    // Variable-size rows keep 0 because the factory doesn't read the row's frame size for this
    // kind.
    rows.push_back({kAvidMpegLongGopClipWrapped, Kind::VariableSize, 0});
    rows.push_back({kAvidMjpegClipWrapped, Kind::VariableSize, 0});
    // BWF and AES3 sound, clip-wrapped.
    rows.push_back({kEcBwfClipWrapped, Kind::PCM, 0});
    rows.push_back({kEcAes3ClipWrapped, Kind::PCM, 0});
    // AVC, clip-wrapped: with a fixed frame size, and as a NAL unit stream.
    rows.push_back({kEcAvcClipWrapped, Kind::FixedSampleSize, 0});
    rows.push_back({kEcAvcNalClipWrapped, Kind::VariableSize, 0});
    // ProRes: clip-wrapped in its own container (as this system records it), or with the coding
    // label standing as the container label.
    rows.push_back({kEcProResClipWrapped, Kind::VariableSize, 0});
    for (uint8_t profile = 1; profile <= 6; ++profile)
        rows.push_back({avidCodingProRes(profile), Kind::VariableSize, 0});
    // FFmpeg's OP-Atom files state the frame-wrapped VC-3, BWF and DV labels for their one
    // clip-wrapped element.
    rows.push_back({kEcVc3FrameWrapped, Kind::FixedSize, 0});
    rows.push_back({kEcBwfFrameWrapped, Kind::PCM, 0});
    // The second pass over the DV formats: 0x50, for example, has 240000 bytes a frame under both
    // its clip-wrapped and its frame-wrapped label.
    for (const DvFormat& dv : kDvFormats)
        rows.push_back(dvRow(dv, kFrameWrapped));
    return rows;
}

const std::vector<EssenceParserRow>& table()
{
    // Built once, on the first call, and not changed afterwards, so pointers to its rows stay
    // valid until the program ends.
    static const std::vector<EssenceParserRow> rows = buildTable();
    return rows;
}

} // namespace

// A linear search for an exact label match; null when the label is not in the table. The row
// belongs to the table and must not be freed.
const EssenceParserRow* findEssenceParserRow(const Ul& essenceContainerLabel)
{
    for (const EssenceParserRow& row : table()) {
        if (row.label == essenceContainerLabel)
            return &row;
    }
    return nullptr;
}

// Takes over `file` in every case: when no parser is made, it is destroyed as this function
// returns. Which of the other arguments count depends on the row's kind: `indexFrameSize` serves
// only fixed-size rows without a size of their own, `editRate` and `indexSegment` only the
// variable-size parser.
std::unique_ptr<RawEssenceParser> CreateEssenceParser(std::unique_ptr<mxf::MxfFile> file, int64_t essenceLength,
                                                      const Ul& essenceContainerLabel,
                                                      const mxf::FileDescriptor* descriptor,
                                                      const mxf::Rational& editRate, uint32_t indexFrameSize,
                                                      FrameOffsetIndexTableSegment* indexSegment)
{
    const EssenceParserRow* row = findEssenceParserRow(essenceContainerLabel);
    if (!row)
        return nullptr;
    switch (row->kind) {
    case Kind::FixedSize:
        // The table's size wins over the index's: a DV label of kind 0x50 gives 240000 whatever
        // `indexFrameSize` says, while an uncompressed label has 0 in its row and gets
        // `indexFrameSize`.
        return std::make_unique<FixedSizeEssenceParser>(std::move(file), essenceLength, essenceContainerLabel,
                                                        descriptor, row->frameSize != 0 ? row->frameSize : indexFrameSize);
    case Kind::PCM:
        // Sound is divided at a fixed 25/1 here; the caller's `editRate` is not passed on.
        return std::make_unique<PCMEssenceParser>(std::move(file), essenceLength, essenceContainerLabel,
                                                  mxf::Rational{25, 1}, descriptor);
    case Kind::FixedSampleSize: {
        // The cast gives null for a null descriptor as well as for one that is not a picture
        // descriptor, so the requirement below covers both before the item is read.
        const auto* picture = dynamic_cast<const mxf::GenericPictureEssenceDescriptor*>(descriptor);
        MXF_REQUIRE(picture && picture->haveItem("FrameSampleSize"));
        const int32_t frameSampleSize = picture->get<int32_t>("FrameSampleSize");
        // The item is signed: a negative value becomes 0 here, where the plain cast would turn -1
        // into 4294967295.
        return std::make_unique<FixedSizeEssenceParser>(std::move(file), essenceLength, essenceContainerLabel,
                                                        descriptor, uint32_t(std::max(frameSampleSize, 0)));
    }
    case Kind::VariableSize:
        // The only parser handed the index segment, since its frames have no common size to
        // compute offsets from.
        return std::make_unique<VariableSizeEssenceParser>(std::move(file), essenceLength, essenceContainerLabel,
                                                           editRate, descriptor, indexSegment);
    }
    // Reached only by a kind that has no case above.
    return nullptr;
}
