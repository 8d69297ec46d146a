#include "sdk/ntv2/Quadrants.h"

#include <cstring>

namespace ntv2 {

bool isQuadPicture(const vcard::CardFrame& frame)
{
    return frame.format.height == 2160;
}

vcard::CardFramePtr quadrantOf(const vcard::CardFrame& whole, int q)
{
    vcard::VideoFormat link = whole.format;
    link.width /= 2;
    link.height /= 2;
    auto part = vcard::makeBlackFrame(link, whole.layout, 0, 0);
    part->audioChannels = whole.audioChannels;
    part->audio = whole.audio;
    part->timecode = whole.timecode;
    part->signalPresent = whole.signalPresent;
    part->sourceFrame = whole.sourceFrame;
    uint32_t offset = 0;
    if (whole.layout == vcard::PixelLayout::Uyvy8)
        offset = uint32_t(link.width) * 2;
    else if (link.width % 6 == 0)
        offset = uint32_t(link.width) / 6 * 16;
    else
        return part;
    const uint32_t x = (q % 2) * offset;
    const uint32_t y0 = uint32_t(q / 2) * uint32_t(link.height);
    const uint32_t bytes = std::min(part->rowBytes, whole.rowBytes - x);
    for (uint32_t y = 0; y < uint32_t(link.height); ++y) {
        const size_t from = size_t(y0 + y) * whole.rowBytes + x;
        if (from + bytes <= whole.video.size())
            std::memcpy(part->video.data() + size_t(y) * part->rowBytes, whole.video.data() + from, bytes);
    }
    return part;
}

} // namespace ntv2
