/*
 * Maps a picture coding label to the codec a recording must use and the key under which the
 * pictures lie in the video file. The table is built on the first lookup and searched in row
 * order. Pictures without a label bypass the table and get a fixed entry of their own.
 */
#include "writers/insert/OPAtomInsertCodings.h"

#include "mxf/AvidLabels.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfPictureCodingLabels.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

using mxf::Key;
using mxf::Ul;

namespace {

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
    // Most rows need only a label, a codec and a key; the defaults leave them without an alternate
    // key and with every label byte compared.
    auto add = [&rows](const Ul& label, TessarayCodec codec, const Key& key, std::optional<Key> alternate = {},
                       bool anyVersion = false) { rows.push_back({label, anyVersion, {codec, key, alternate}}); };
    for (auto [b14, b15] : std::initializer_list<std::pair<uint8_t, uint8_t>>{
             {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 7}, {1, 8}, {2, 1}, {2, 2}, {4, 1}, {4, 2}})
        add(mxf::avidCodingJfif(b14, b15), TsyCodec::JFIF, mxf::kAvidElementJfif);
    for (uint8_t avcClass : {0x21, 0x31}) {
        for (uint8_t format : {1, 2, 3, 4, 8, 9})
            add(mxf::codingAvcIntra(avcClass, format), TsyCodec::AVCIntra, mxf::kElementMpegClipWrapped);
    }
    // DVCPRO HD files carry their frames in DV elements; the MPEG key is tried as well.
    for (uint8_t format = 5; format <= 8; ++format)
        add(mxf::codingDv(format), TsyCodec::DV, mxf::kElementDvClipWrapped, mxf::kElementMpegClipWrapped);
    add(mxf::kAvidCodingDnxhd, TsyCodec::DNxHD, mxf::kAvidElementDnxhd);
    for (uint8_t compression = 0x24; compression <= 0x28; ++compression)
        add(mxf::codingVc3(0x01, compression), TsyCodec::DNxHR, mxf::kElementVc3ClipWrapped, mxf::kAvidElementVc3, true);
    for (uint8_t rate = 1; rate <= 6; ++rate)
        add(mxf::codingD10(rate), TsyCodec::MpegIMX, mxf::kElementD10Picture);
    add(mxf::kCodingMpeg2MpMlLongGop, TsyCodec::XDCAM, mxf::kElementMpegClipWrapped);
    return rows;
}

bool matches(const CodingRow& row, const Ul& label)
{
    // With anyVersion set, a label that differs only in byte 7 still matches, while a difference
    // in byte 6 or 8 does not.
    for (size_t i = 0; i < 16; ++i) {
        if (row.label.bytes[i] != label.bytes[i] && !(row.anyVersion && i == kVersionByte))
            return false;
    }
    return true;
}

} // namespace

std::optional<OPAtomInsertCoding> findOPAtomInsertCoding(const Ul& pictureCoding)
{
    // Initialised once, even if several threads make the first call together, and constant from
    // then on.
    static const std::vector<CodingRow> rows = buildRows();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const CodingRow& r) { return matches(r, pictureCoding); });
    if (row == rows.end())
        return std::nullopt;
    // Returns a copy, so callers do not depend on the table.
    return row->coding;
}

OPAtomInsertCoding uncompressedOPAtomInsertCoding()
{
    return {TsyCodec::Uncompressed, mxf::kElementUncompressedClipWrapped, std::nullopt};
}
