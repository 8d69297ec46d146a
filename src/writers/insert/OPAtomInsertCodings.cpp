#include "writers/insert/OPAtomInsertCodings.h"

#include "mxf/MxfDataModel.h"
#include "mxf/MxfPictureCodingLabels.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

using mxf::Key;
using mxf::Ul;
using mxf::ulFromText;

const Key kOPAtomSoundElementKey = ulFromText("06.0e.2b.34.01.02.01.01.0d.01.03.01.16.01.02.01");

namespace {

constexpr Key kJfifKey = ulFromText("06.0e.2b.34.01.02.01.01.0e.04.03.01.15.01.01.01");
constexpr Key kMpegKey = ulFromText("06.0e.2b.34.01.02.01.01.0d.01.03.01.15.01.06.01");
constexpr Key kDvKey = ulFromText("06.0e.2b.34.01.02.01.01.0d.01.03.01.18.01.02.01");
constexpr Key kDnxhdKey = ulFromText("06.0e.2b.34.01.02.01.01.0e.04.03.01.15.00.06.00");
constexpr Key kDnxhrKey = ulFromText("06.0e.2b.34.01.02.01.01.0d.01.03.01.15.01.0d.01");
constexpr Key kDnxhrAvidKey = ulFromText("06.0e.2b.34.01.02.01.01.0e.04.03.01.15.01.0d.01");
constexpr Key kImxKey = ulFromText("06.0e.2b.34.01.02.01.01.0d.01.03.01.05.01.01.01");
constexpr Key kUncompressedKey = ulFromText("06.0e.2b.34.01.02.01.01.0d.01.03.01.15.01.03.01");

// The Avid JFIF labels end in the two bytes of the resolution.
constexpr Ul jfifLabel(uint8_t b14, uint8_t b15)
{
    return {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0e, 0x04, 0x02, 0x01, 0x02, 0x01, b14, b15}};
}
constexpr Ul kDnxhdLabel = ulFromText("06.0e.2b.34.04.01.01.01.0e.04.02.01.02.04.01.00");
constexpr Ul kMpegLongGopLabel = ulFromText("06.0e.2b.34.04.01.01.03.04.01.02.02.01.01.11.00");
// Byte 7 of a label is its registry version.
constexpr size_t kVersionByte = 7;

struct CodingRow {
    Ul label;
    // DNxHR labels match whatever their version byte.
    bool anyVersion;
    OPAtomInsertCoding coding;
};

std::vector<CodingRow> buildRows()
{
    std::vector<CodingRow> rows;
    auto add = [&rows](const Ul& label, TessarayCodec codec, const Key& key, std::optional<Key> alternate = {},
                       bool anyVersion = false) { rows.push_back({label, anyVersion, {codec, key, alternate}}); };
    for (auto [b14, b15] : std::initializer_list<std::pair<uint8_t, uint8_t>>{
             {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 7}, {1, 8}, {2, 1}, {2, 2}, {4, 1}, {4, 2}})
        add(jfifLabel(b14, b15), TsyCodec::JFIF, kJfifKey);
    for (uint8_t avcClass : {0x21, 0x31}) {
        for (uint8_t format : {1, 2, 3, 4, 8, 9})
            add(mxf::codingAvcIntra(avcClass, format), TsyCodec::AVCIntra, kMpegKey);
    }
    // DVCPRO HD files carry their frames in DV elements; the MPEG key is tried as well.
    for (uint8_t format = 5; format <= 8; ++format)
        add(mxf::codingDv(format), TsyCodec::DV, kDvKey, kMpegKey);
    add(kDnxhdLabel, TsyCodec::DNxHD, kDnxhdKey);
    for (uint8_t compression = 0x24; compression <= 0x28; ++compression)
        add(mxf::codingVc3(0x01, compression), TsyCodec::DNxHR, kDnxhrKey, kDnxhrAvidKey, true);
    for (uint8_t rate = 1; rate <= 6; ++rate)
        add(mxf::codingD10(rate), TsyCodec::MpegIMX, kImxKey);
    add(kMpegLongGopLabel, TsyCodec::XDCAM, kMpegKey);
    return rows;
}

bool matches(const CodingRow& row, const Ul& label)
{
    for (size_t i = 0; i < 16; ++i) {
        if (row.label.bytes[i] != label.bytes[i] && !(row.anyVersion && i == kVersionByte))
            return false;
    }
    return true;
}

} // namespace

std::optional<OPAtomInsertCoding> findOPAtomInsertCoding(const Ul& pictureCoding)
{
    static const std::vector<CodingRow> rows = buildRows();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const CodingRow& r) { return matches(r, pictureCoding); });
    if (row == rows.end())
        return std::nullopt;
    return row->coding;
}

OPAtomInsertCoding uncompressedOPAtomInsertCoding()
{
    return {TsyCodec::Uncompressed, kUncompressedKey, std::nullopt};
}
