#include "readers/mxf_reader/EssenceParserFactory.h"

#include "mxf/MxfLog.h"
#include "readers/mxf_reader/AvidMjpegLabels.h"
#include "readers/mxf_reader/FixedSizeEssenceParser.h"
#include "readers/mxf_reader/PCMEssenceParser.h"
#include "readers/mxf_reader/VariableSizeEssenceParser.h"

#include <vector>

using mxf::Ul;

namespace {

using Kind = EssenceParserKind;

// 06.0e.2b.34.04.01.01.<version> followed by the label's last eight bytes.
constexpr Ul label(uint8_t version, uint64_t tail)
{
    Ul ul = {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, version}};
    for (int i = 0; i < 8; ++i)
        ul.bytes[8 + i] = uint8_t(tail >> (56 - 8 * i));
    return ul;
}

// DV and DVCPRO: byte 13 and 14 of the label name the format, byte 15 the wrapping.
struct DvFormat {
    uint16_t format;
    uint32_t frameSize;
};
constexpr DvFormat kDvFormats[] = {
    {0x0201, 120000}, {0x0202, 144000}, {0x0240, 120000}, {0x0241, 144000}, {0x0250, 240000},
    {0x0251, 288000}, {0x0261, 576000}, {0x0260, 480000}, {0x0263, 288000}, {0x0262, 240000},
};
constexpr uint8_t kFrameWrapped = 0x01;
constexpr uint8_t kClipWrapped = 0x02;

EssenceParserRow dvRow(const DvFormat& dv, uint8_t wrapping)
{
    return {label(0x01, 0x0d01030102000000 | uint64_t(dv.format) << 8 | wrapping), Kind::FixedSize, dv.frameSize};
}

std::vector<EssenceParserRow> buildTable()
{
    std::vector<EssenceParserRow> rows;
    // DV, clip-wrapped.
    for (const DvFormat& dv : kDvFormats)
        rows.push_back(dvRow(dv, kClipWrapped));
    rows.insert(rows.end(), {
        // Avid DNxHD.
        {label(0x01, 0x0e04030102060104), Kind::FixedSize, 188416},
        {label(0x01, 0x0e04030102060202), Kind::FixedSize, 606208},
        {label(0x01, 0x0e04030102060102), Kind::FixedSize, 606208},
        {label(0x01, 0x0e04030102060203), Kind::FixedSize, 917504},
        {label(0x01, 0x0e04030102060103), Kind::FixedSize, 917504},
        {label(0x01, 0x0e04030102060201), Kind::FixedSize, 917504},
        {label(0x01, 0x0e04030102060101), Kind::FixedSize, 917504},
        {label(0x01, 0x0e04030102060303), Kind::FixedSize, 303104},
        {label(0x01, 0x0e04030102060302), Kind::FixedSize, 458752},
        {label(0x01, 0x0e04030102060201), Kind::FixedSize, 917504}, // the label of row 16 again
        {label(0x01, 0x0e04030102060301), Kind::FixedSize, 458752},
        {label(0x01, 0x0e04030102060404), Kind::FixedSize, 1835008},
        // VC-3, clip-wrapped.
        {label(0x0a, 0x0d01030102110200), Kind::FixedSize, 0},
    });
    // Uncompressed pictures.
    const uint16_t uncompressed[] = {
        0x0101, 0x0102, 0x0105, 0x0106, 0x0202, 0x0212, 0x0221, 0x0222, 0x0229, 0x022a, 0x0231, 0x0232,
        0x0239, 0x023a, 0x0241, 0x0242, 0x0249, 0x024a, 0x0251, 0x0252, 0x0259, 0x025a, 0x0261, 0x0262,
        0x0309, 0x030a, 0x0311, 0x0312, 0x0315, 0x0316, 0x0319, 0x031a, 0x0321, 0x0322, 0x0325, 0x0326,
    };
    for (const uint16_t tail : uncompressed)
        rows.push_back({label(0x01, 0x0d01030102050000 | tail), Kind::FixedSize, 0});
    // Avid uncompressed and 10-bit RGB pictures.
    for (const uint64_t tail : {0x0e04030102070202ull, 0x0e04030102070201ull, 0x0e04030102070203ull,
                                0x0e04030102080100ull})
        rows.push_back({label(0x01, tail), Kind::FixedSize, 0});
    // D-10 pictures without sound.
    for (const uint64_t kind : {0x05, 0x03, 0x01, 0x06, 0x04, 0x02})
        rows.push_back({label(0x01, 0x0d0103010201007f | kind << 8), Kind::FixedSize, 0});
    rows.push_back({label(0x01, 0x0e04030102030000), Kind::VariableSize, 0});
    rows.push_back({kAvidMjpegClipWrapped, Kind::VariableSize, 0});
    // BWF and AES3 sound, clip-wrapped.
    rows.push_back({label(0x01, 0x0d01030102060200), Kind::PCM, 0});
    rows.push_back({label(0x01, 0x0d01030102060400), Kind::PCM, 0});
    // AVC, clip-wrapped: with a fixed frame size, and as a NAL unit stream.
    rows.push_back({label(0x0a, 0x0d01030102106002), Kind::FixedSampleSize, 0});
    rows.push_back({label(0x0a, 0x0d010301020f6002), Kind::VariableSize, 0});
    for (uint64_t n = 1; n <= 6; ++n)
        rows.push_back({label(0x01, 0x0e04020102110000 | n << 8), Kind::VariableSize, 0});
    // FFmpeg's OP-Atom files state the frame-wrapped VC-3, BWF and DV labels for their one
    // clip-wrapped element.
    rows.push_back({label(0x0a, 0x0d01030102110100), Kind::FixedSize, 0});
    rows.push_back({label(0x01, 0x0d01030102060100), Kind::PCM, 0});
    for (const DvFormat& dv : kDvFormats)
        rows.push_back(dvRow(dv, kFrameWrapped));
    return rows;
}

const std::vector<EssenceParserRow>& table()
{
    static const std::vector<EssenceParserRow> rows = buildTable();
    return rows;
}

} // namespace

const EssenceParserRow* findEssenceParserRow(const Ul& essenceContainerLabel)
{
    for (const EssenceParserRow& row : table()) {
        if (row.label == essenceContainerLabel)
            return &row;
    }
    return nullptr;
}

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
        return std::make_unique<FixedSizeEssenceParser>(std::move(file), essenceLength, essenceContainerLabel,
                                                        descriptor, row->frameSize != 0 ? row->frameSize : indexFrameSize);
    case Kind::PCM:
        return std::make_unique<PCMEssenceParser>(std::move(file), essenceLength, essenceContainerLabel,
                                                  mxf::Rational{25, 1}, descriptor);
    case Kind::FixedSampleSize: {
        const auto* picture = dynamic_cast<const mxf::GenericPictureEssenceDescriptor*>(descriptor);
        MXF_REQUIRE(picture && picture->haveItem("FrameSampleSize"));
        const int32_t frameSampleSize = picture->get<int32_t>("FrameSampleSize");
        return std::make_unique<FixedSizeEssenceParser>(std::move(file), essenceLength, essenceContainerLabel,
                                                        descriptor, uint32_t(std::max(frameSampleSize, 0)));
    }
    case Kind::VariableSize:
        return std::make_unique<VariableSizeEssenceParser>(std::move(file), essenceLength, essenceContainerLabel,
                                                           editRate, descriptor, indexSegment);
    }
    return nullptr;
}
