#include "sdk/vcard/QuadrantSource.h"

#include "sdk/vcard/PicturePacker.h"

#include <algorithm>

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
    return whole ? cropQuadrant(*whole, quadrant_) : nullptr;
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

CardFramePtr cropQuadrant(const CardFrame& whole, int quadrant)
{
    VideoFormat format = whole.format;
    format.width /= 2;
    format.height /= 2;
    auto part = std::make_shared<CardFrame>(whole);
    part->format = format;
    part->rowBytes = rowBytes(whole.layout, format.width);
    part->video.assign(static_cast<size_t>(part->rowBytes) * static_cast<size_t>(format.height), 0);
    part->rightVideo.clear();
    part->vanc.clear();
    // Even widths keep the chroma pairs whole on both sides of the division.
    const int x0 = quadrant % 2 ? format.width : 0;
    const int y0 = quadrant / 2 ? format.height : 0;
    PlanarLine line(whole.format.width);
    PlanarLine out(format.width);
    for (int row = 0; row < format.height; ++row) {
        unpackLine(whole.layout, whole.video.data() + static_cast<size_t>(y0 + row) * whole.rowBytes, line);
        std::copy_n(line.y.begin() + x0, format.width, out.y.begin());
        std::copy_n(line.cb.begin() + x0 / 2, format.width / 2, out.cb.begin());
        std::copy_n(line.cr.begin() + x0 / 2, format.width / 2, out.cr.begin());
        packLine(whole.layout, out, part->video.data() + static_cast<size_t>(row) * part->rowBytes);
    }
    return part;
}

} // namespace vcard
