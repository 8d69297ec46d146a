#pragma once
// How a card whose firmware plays 4K by two-sample interleave divides a 4K picture among its
// four SDI links: each link carries every other line of the picture (the even lines, counted
// from 0, on links 1 and 2, the odd ones on links 3 and 4) and of each such line every other
// pair of pixels, Cb Y Cr Y (the even pairs on links 1 and 3, the odd ones on 2 and 4), so that
// each link is a whole picture of half the width and height.

#include "sdk/vcard/VideoFormat.h"

#include <cstdint>
#include <vector>

namespace bluefish {

// The four links' pictures, in rows of `layout`, of the 4K picture `picture` of `width` x
// `height` pixels in rows of that layout; empty when the picture is shorter than that.
std::vector<std::vector<uint8_t>> interleavedLinks(const std::vector<uint8_t>& picture, int width, int height,
                                                   vcard::PixelLayout layout);

} // namespace bluefish
