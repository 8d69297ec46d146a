#include "sdk/vcard/QuadrantSource.h"

#include "sdk/vcard/PicturePacker.h"

#include <algorithm>
#include <cstring>

namespace vcard {

QuadrantSource::QuadrantSource(std::unique_ptr<SignalSource> whole, int quadrant)
    : whole_(std::move(whole)), quadrant_(quadrant)
{
}

CardFramePtr QuadrantSource::render(const FrameRequest& request)
{
    FrameRequest wholeRequest = request;
    wholeRequest.format.width *= 2;
    wholeRequest.format.height *= 2;
    const auto whole = whole_->render(wholeRequest);
    return whole ? cropQuadrant(*whole, quadrant_, frames_) : nullptr;
}

std::optional<VideoFormat> QuadrantSource::nativeFormat() const
{
    auto format = whole_->nativeFormat();
    if (format) {
        format->width /= 2;
        format->height /= 2;
    }
    return format;
}

namespace {

// Where a quadrant's row starts in the whole row, when its bytes can be copied as they lie: 8-bit
// pixels come in pairs, and a v210 quadrant that starts on a 6-pixel group and fills whole
// 48-pixel groups has the whole picture's bytes and no padding of its own. -1: the row is cut
// through a group and is packed again.
int64_t copiedRowOffset(PixelLayout layout, int x0, int width)
{
    if (layout == PixelLayout::Uyvy8)
        return int64_t(x0) * 2;
    if (x0 % 6 == 0 && width % 48 == 0)
        return int64_t(x0) / 6 * 16;
    return -1;
}

} // namespace

CardFramePtr cropQuadrant(const CardFrame& whole, int quadrant, FrameRecycler& frames)
{
    VideoFormat format = whole.format;
    format.width /= 2;
    format.height /= 2;
    const uint32_t partRowBytes = rowBytes(whole.layout, format.width);
    auto part = frames.makeLike(whole, static_cast<size_t>(partRowBytes) * static_cast<size_t>(format.height));
    part->format = format;
    part->rowBytes = partRowBytes;
    part->rightVideo.clear();
    part->vanc.clear();
    // Even widths keep the chroma pairs whole on both sides of the division.
    const int x0 = quadrant % 2 ? format.width : 0;
    const int y0 = quadrant / 2 ? format.height : 0;
    const auto wholeRow = [&](int row) { return whole.video.data() + static_cast<size_t>(y0 + row) * whole.rowBytes; };
    uint8_t* partRow = part->video.data();
    if (const int64_t offset = copiedRowOffset(whole.layout, x0, format.width); offset >= 0) {
        for (int row = 0; row < format.height; ++row, partRow += partRowBytes)
            std::memcpy(partRow, wholeRow(row) + offset, partRowBytes);
        return part;
    }
    PlanarLine line(whole.format.width);
    PlanarLine out(format.width);
    for (int row = 0; row < format.height; ++row, partRow += partRowBytes) {
        unpackLine(whole.layout, wholeRow(row), line);
        std::copy_n(line.y.begin() + x0, format.width, out.y.begin());
        std::copy_n(line.cb.begin() + x0 / 2, format.width / 2, out.cb.begin());
        std::copy_n(line.cr.begin() + x0 / 2, format.width / 2, out.cr.begin());
        packLine(whole.layout, out, partRow);
    }
    return part;
}

} // namespace vcard
