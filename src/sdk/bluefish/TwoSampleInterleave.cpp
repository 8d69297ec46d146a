#include "sdk/bluefish/TwoSampleInterleave.h"

#include "sdk/vcard/PicturePacker.h"

namespace bluefish {

std::vector<std::vector<uint8_t>> interleavedLinks(const std::vector<uint8_t>& picture, int width, int height,
                                                   vcard::PixelLayout layout)
{
    const uint32_t row = vcard::rowBytes(layout, width);
    const int linkWidth = width / 2;
    const uint32_t linkRow = vcard::rowBytes(layout, linkWidth);
    if (width < 4 || height < 2 || picture.size() < static_cast<size_t>(row) * static_cast<size_t>(height))
        return {};
    std::vector<std::vector<uint8_t>> links(4, std::vector<uint8_t>(static_cast<size_t>(linkRow) * (height / 2)));
    vcard::PlanarLine line(width);
    vcard::PlanarLine linkLine(linkWidth);
    for (int y = 0; y < height / 2 * 2; ++y) {
        vcard::unpackLine(layout, picture.data() + static_cast<size_t>(y) * row, line);
        for (int pairs = 0; pairs < 2; ++pairs) {
            for (int j = 0; j < linkWidth / 2; ++j) {
                const int from = 2 * j + pairs; // the pair of the 4K line
                linkLine.y[static_cast<size_t>(2 * j)] = line.y[static_cast<size_t>(2 * from)];
                linkLine.y[static_cast<size_t>(2 * j + 1)] = line.y[static_cast<size_t>(2 * from + 1)];
                linkLine.cb[static_cast<size_t>(j)] = line.cb[static_cast<size_t>(from)];
                linkLine.cr[static_cast<size_t>(j)] = line.cr[static_cast<size_t>(from)];
            }
            std::vector<uint8_t>& link = links[static_cast<size_t>(2 * (y % 2) + pairs)];
            vcard::packLine(layout, linkLine, link.data() + static_cast<size_t>(y / 2) * linkRow);
        }
    }
    return links;
}

} // namespace bluefish
