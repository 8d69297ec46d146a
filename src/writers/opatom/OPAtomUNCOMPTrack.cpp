/*
 * Writes uncompressed picture frames to an OP-Atom track and describes their raster. One format
 * table, searched by essence type code, supplies the line map, frame layout, aspect ratio and
 * container label. The 10-bit codes borrow its HD rows for their geometry but get no label from
 * it. Frames go to the base class in pieces and are counted once complete.
 */
#include "writers/opatom/OPAtomUNCOMPTrack.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidLabels.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfKeys.h"

#include <algorithm>

using namespace mxf;

namespace {

constexpr uint32_t kPiece = 65536;

struct UncompressedFormat {
    int32_t firstCode;
    int32_t lastCode;
    int32_t firstLine;
    int32_t secondLine;
    uint8_t frameLayout;
    bool hd;
    // Bytes 14 and 15 of the container label, one pair per code from firstCode on.
    uint8_t labels[8][2];
};

// The first three rows must stay in the order 1080p, 1080i, 720p, because the 10-bit codes pick
// them by position. `labels` needs a pair for each code of its row.
constexpr UncompressedFormat kFormats[] = {
    {57, 64, 42, 0, 0, true,
     {{0x02, 0x02}, {0x02, 0x12}, {0x02, 0x22}, {0x02, 0x32}, {0x02, 0x42}, {0x02, 0x52}, {0x02, 0x5a}, {0x02, 0x62}}},
    {65, 67, 21, 584, 1, true, {{0x02, 0x2a}, {0x02, 0x3a}, {0x02, 0x4a}}},
    {68, 70, 26, 0, 0, true, {{0x03, 0x1a}, {0x03, 0x22}, {0x03, 0x26}}},
    {71, 71, 15, 328, 3, false, {{0x01, 0x06}}},
    {72, 72, 16, 278, 3, false, {{0x01, 0x02}}},
};

// The 10-bit codes share the geometry of the 8-bit HD rasters: 73 and 76 as 57 (1080p), 74
// and 77 as 65 (1080i), 75 and 78 as 68 (720p).
const UncompressedFormat* uncompressedFormat(int32_t code)
{
    // Code 77 gives (77 - 73) % 3 = 1, the 1080i row.
    if (code >= 73 && code <= 78)
        return &kFormats[(code - 73) % 3];
    for (const UncompressedFormat& format : kFormats) {
        if (code >= format.firstCode && code <= format.lastCode)
            return &format;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<OPAtomUNCOMPTrack> OPAtomUNCOMPTrack::create(const OPAtomTrackParams& params)
{
    return std::make_shared<OPAtomUNCOMPTrack>(params);
}

OPAtomUNCOMPTrack::OPAtomUNCOMPTrack(const OPAtomTrackParams& params) : OPAtomTrack(params) {}

bool OPAtomUNCOMPTrack::writeData(const uint8_t* data, uint32_t size)
{
    return writeFrameInPieces(data, size);
}

// Each piece is passed on as 0 edit units, so it adds to the byte count but not to the frame
// count. A 1920x1080 frame of 4147200 bytes makes 63 full pieces and one of 18432. If a piece
// fails, the byte count returns to its value before the frame, so both counters still agree on
// whole frames.
bool OPAtomUNCOMPTrack::writeFrameInPieces(const uint8_t* data, size_t size)
{
    // Counted once the whole frame is in the file.
    const uint64_t before = m_bytesWritten;
    for (size_t at = 0; at < size; at += kPiece) {
        if (!writeEssence(data + at, std::min<size_t>(kPiece, size - at), 0)) {
            m_bytesWritten = before;
            return false;
        }
    }
    m_framesWritten += 1;
    return true;
}

Key OPAtomUNCOMPTrack::essenceElementKey() const
{
    return kElementUncompressedClipWrapped;
}

std::optional<Ul> OPAtomUNCOMPTrack::essenceContainerLabel() const
{
    const UncompressedFormat* format = uncompressedFormat(m_params.essenceType);
    // The 10-bit codes have to stop here: code 73 finds the row starting at 57, and its index of
    // 16 would lie far outside the eight label pairs.
    if (!format || m_params.essenceType > 72)
        return std::nullopt;
    // Code 66 lies in the row starting at 65, so its index is 1 and its label bytes are 0x02,
    // 0x3a.
    const int32_t index = m_params.essenceType - format->firstCode;
    return ecUncompressed(format->labels[index][0], format->labels[index][1]);
}

// storedHeight is the field height for interlaced formats: 540 becomes 1080 for codes 74 and 77.
uint32_t OPAtomUNCOMPTrack::frameHeight() const
{
    const bool interlaced = m_params.essenceType == 74 || m_params.essenceType == 77;
    return uint32_t(m_params.storedHeight) * (interlaced ? 2 : 1);
}

void OPAtomUNCOMPTrack::fillUncompressedGeometry(GenericPictureEssenceDescriptor* descriptor) const
{
    fillCommonPictureValues(descriptor);
    setPictureSize(descriptor, uint32_t(m_params.storedWidth), uint32_t(m_params.storedHeight));
    if (const UncompressedFormat* format = uncompressedFormat(m_params.essenceType)) {
        descriptor->setVideoLineMap({format->firstLine, format->secondLine});
        descriptor->setFrameLayout(format->frameLayout);
        // Replaces the 16:9 that fillCommonPictureValues has set, so it has to come after that
        // call; codes 71 and 72 end up as 4:3.
        descriptor->setAspectRatio(format->hd ? Rational{16, 9} : Rational{4, 3});
    }
}

void OPAtomUNCOMPTrack::fillDescriptor(GenericDescriptor* generic)
{
    auto* descriptor = setAs<AvidCDCIEssenceDescriptor>(generic);
    fillUncompressedGeometry(descriptor);
    descriptor->setHorizontalSubsampling(2);
    descriptor->setVerticalSubsampling(1);
    descriptor->setCodec(kCdciCodec);
    setColour(descriptor);
    // Black 16, white 235 and 225 chroma levels, the usual 8-bit video range. V210 tracks replace
    // these after calling this method.
    setLevels(descriptor, 8, 16, 235, 225);
    descriptor->setFrameStartOffset(0);
    presetFrameIndexOffsets(descriptor);
    descriptor->setFrameSampleSize(0);
    descriptor->setImageSize(0);
}
