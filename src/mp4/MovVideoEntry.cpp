/*
 * Interprets the raw sample entry of a video track. The four-character type selects a row of a
 * constant table, or the shared XDCAM family row, and that row supplies the kind, pixel format
 * index, quality and, through the kind, the codec. The entry's fixed part then gives the raster,
 * and a walk over the extension atoms behind it gives the field count and the H.264 configuration.
 * The type is judged before the length, so an unknown type is reported as unsupported even when
 * its entry is short. The caller's result is written only when the whole entry has been read.
 */
#include "mp4/MovVideoEntry.h"

#include "base/FourCC.h"

#include <algorithm>
#include <string>

namespace {

// The fixed part of a video sample description, from the entry's size field: the header (8),
// reserved and data reference (8), version, revision and vendor (8), the two qualities (8),
// width and height at 32 and 34, the resolutions, data size, frame count, compressor name,
// depth and colour table id.
constexpr size_t kFixedVideoBytes = 86;
constexpr size_t kWidthAt = 32, kHeightAt = 34;

struct VideoType {
    uint32_t type;
    MovVideoKind kind;
    int32_t pixelFormatIndex;
    TessarayQuality quality;
};

// Rows are matched on all four characters, so a new type needs its own row here unless
// isXdcamFamily covers it. A quality of -1 means the type alone does not settle it.
constexpr VideoType kVideoTypes[] = {
    {fourCC("2vuy"), MovVideoKind::Uncompressed, 0, kUncompressedQuality},
    {fourCC("v210"), MovVideoKind::Uncompressed, 1, kUncompressedQuality},
    {fourCC("r210"), MovVideoKind::Uncompressed, 2, kUncompressedQuality},
    {fourCC("AVd1"), MovVideoKind::Dv, 1, -1},
    {fourCC("dvh5"), MovVideoKind::Dv, 1, -1},
    {fourCC("dvh6"), MovVideoKind::Dv, 1, -1},
    {fourCC("dv5n"), MovVideoKind::Dv, 0, -1},
    {fourCC("dv5p"), MovVideoKind::Dv, 0, -1},
    {fourCC("dvc "), MovVideoKind::Dv, 0, -1},
    {fourCC("dvcp"), MovVideoKind::Dv, 0, -1},
    {fourCC("dvpp"), MovVideoKind::Dv, 0, -1},
    {fourCC("AVdh"), MovVideoKind::Dnx, 0, -1},
    {fourCC("AVdn"), MovVideoKind::Dnx, 0, -1},
    {fourCC("AVin"), MovVideoKind::AvcIntra, 0, -1},
    {fourCC("ai12"), MovVideoKind::AvcIntra, 0, -1},
    {fourCC("ai13"), MovVideoKind::AvcIntra, 0, -1},
    {fourCC("ai15"), MovVideoKind::AvcIntra, 0, -1},
    {fourCC("ai16"), MovVideoKind::AvcIntra, 0, -1},
    {fourCC("ai52"), MovVideoKind::AvcIntra, 0, -1},
    {fourCC("ai53"), MovVideoKind::AvcIntra, 0, -1},
    {fourCC("ai55"), MovVideoKind::AvcIntra, 0, -1},
    {fourCC("ai56"), MovVideoKind::AvcIntra, 0, -1},
    {fourCC("CFHD"), MovVideoKind::CineForm, 0, -1},
    {fourCC("apco"), MovVideoKind::ProRes, 0, 100},
    {fourCC("apcs"), MovVideoKind::ProRes, 0, 101},
    {fourCC("apcn"), MovVideoKind::ProRes, 0, 102},
    {fourCC("apch"), MovVideoKind::ProRes, 0, 103},
    {fourCC("ap4h"), MovVideoKind::ProRes, 0, 104},
    {fourCC("avc1"), MovVideoKind::H264, 0, -1},
    {fourCC("mx3n"), MovVideoKind::Imx, 0, 1500},
    {fourCC("mx3p"), MovVideoKind::Imx, 0, 1500},
    {fourCC("mx4n"), MovVideoKind::Imx, 0, 1501},
    {fourCC("mx4p"), MovVideoKind::Imx, 0, 1501},
    {fourCC("mx5n"), MovVideoKind::Imx, 0, 1502},
    {fourCC("mx5p"), MovVideoKind::Imx, 0, 1502},
    {fourCC("xdh2"), MovVideoKind::Xdcam, 0, -1},
    {fourCC("xdhd"), MovVideoKind::Xdcam, 0, -1},
};

// XDCAM long GOP also has the families 'xd5' and 'xdv' followed by one hexadecimal digit:
// 'xd54' to 'xd5f' and 'xdv1' to 'xdvf'.
bool isXdcamFamily(uint32_t type)
{
    // The type splits into its first three characters and the last one: 'xd5b' has the family
    // 'xd5' and the digit 'b'. Only lowercase hexadecimal digits are accepted, so 'xd5B' is no
    // match.
    const uint32_t family = type & 0xFFFFFF00u;
    const char last = char(type & 0xFF);
    if (family == (fourCC("xd50") & 0xFFFFFF00u))
        return (last >= '4' && last <= '9') || (last >= 'a' && last <= 'f');
    if (family == (fourCC("xdv0") & 0xFFFFFF00u))
        return (last >= '1' && last <= '9') || (last >= 'a' && last <= 'f');
    return false;
}

const VideoType* findVideoType(uint32_t type)
{
    // One row stands for every family type, static so that the returned pointer outlives the call.
    // Its type field is 0, so callers must take the sample type from the entry and not from the
    // row.
    static const VideoType xdcamFamily{0, MovVideoKind::Xdcam, 0, -1};
    const auto found = std::find_if(std::begin(kVideoTypes), std::end(kVideoTypes),
                                    [type](const VideoType& row) { return row.type == type; });
    if (found != std::end(kVideoTypes))
        return found;
    return isXdcamFamily(type) ? &xdcamFamily : nullptr;
}

TessarayCodec codecOfKind(MovVideoKind kind)
{
    switch (kind) {
    case MovVideoKind::Uncompressed:
        return TsyCodec::Uncompressed;
    case MovVideoKind::Dv:
        return TsyCodec::DV;
    case MovVideoKind::Dnx:
        return TsyCodec::DNxHD;
    case MovVideoKind::AvcIntra:
        return TsyCodec::AVCIntra;
    case MovVideoKind::CineForm:
        return TsyCodec::CineForm;
    case MovVideoKind::ProRes:
        return TsyCodec::ProRes;
    case MovVideoKind::H264:
        return TsyCodec::H264Cpu;
    case MovVideoKind::Imx:
        return TsyCodec::MpegIMX;
    case MovVideoKind::Xdcam:
        return TsyCodec::XDCAM;
    }
    // Reached only by a value outside the enumeration; a new kind needs its own case above, or its
    // entries report codec -1.
    return -1;
}

} // namespace

std::optional<MovVideoKind> movVideoKind(uint32_t sampleType)
{
    const VideoType* row = findVideoType(sampleType);
    return row ? std::optional(row->kind) : std::nullopt;
}

MovEntryVerdict interpretMovVideoEntry(std::span<const uint8_t> bytes, MovVideoEntry& out, std::string* problem)
{
    uint32_t type = 0;
    const auto entry = movEntryBytes(bytes, &type, problem);
    if (!entry)
        return MovEntryVerdict::Damaged;
    const VideoType* row = findVideoType(type);
    if (!row) {
        if (problem) {
            // The type's highest byte is its first character, so shifting from 24 down to 0 spells
            // it in file order; the trailing 0 ends the string.
            const char text[] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type), 0};
            *problem = std::string("its sample type '") + text + "' is not one this system plays";
        }
        return MovEntryVerdict::Unsupported;
    }
    // Must come before the reads at offsets 32 and 34 and before the subspan below, which needs at
    // least 86 bytes. An entry of exactly 86 bytes passes and has no extensions.
    if (entry->size() < kFixedVideoBytes)
        return movEntryDamaged(problem, "the video sample entry is shorter than its 86-byte description");

    // Filled apart from `out`, so that a damaged extension found later leaves the caller's entry
    // untouched.
    MovVideoEntry result;
    result.sampleType = type;
    result.kind = row->kind;
    result.pixelFormatIndex = row->pixelFormatIndex;
    result.quality = row->quality;
    result.codec = codecOfKind(row->kind);
    result.width = movbytes::be16(entry->data() + kWidthAt);
    result.height = movbytes::be16(entry->data() + kHeightAt);

    // Only the first usable atom of each type counts. The flags record that one was seen, so an
    // empty 'avcC' still shuts out a later one.
    bool fieldsFound = false;
    bool configFound = false;
    MovChildWalk walk(entry->subspan(kFixedVideoBytes));
    while (const auto atom = walk.next()) {
        // The field count is the first body byte of the first 'fiel' that holds both its bytes
        // (count and order).
        if (atom->type == fourCC("fiel") && atom->body.size() >= 2 && !fieldsFound) {
            fieldsFound = true;
            // A field count of 2 gives 1; counts of 0 and 1 give 0.
            result.interlaced = atom->body[0] >= 2 ? 1 : 0;
        }
        if (atom->type == fourCC("avcC") && result.kind == MovVideoKind::H264 && !configFound) {
            configFound = true;
            result.avcConfig.assign(atom->body.begin(), atom->body.end());
        }
    }
    // The walk can end because of a bad size as well as at the end of the entry, so this is asked
    // only after the loop.
    if (walk.damaged())
        return movEntryDamaged(problem, "an extension of the video sample entry runs past its end");
    // These two kinds have a fixed answer that overrides 'fiel', which is why they are applied
    // after the walk.
    if (result.kind == MovVideoKind::Dv)
        result.interlaced = 1;
    if (result.kind == MovVideoKind::H264)
        result.interlaced = 0;
    out = std::move(result);
    return MovEntryVerdict::Used;
}
