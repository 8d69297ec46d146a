/*
 * Packs a decoded picture with half-width chroma into rows of Cb Y Cr Y at the size last given to
 * setTarget. A picture already at that size is packed straight from its own planes; any other is
 * first scaled into member buffers, which are then described as a second picture and sent through
 * the same row packing. Those buffers are reused from call to call, so one object must not run two
 * pack calls at once.
 */
#include "decode/H264PicturePacker.h"

#include "video/BilinearScalers.h"
#include "video/Mpeg2Kernels.h"

#include <cstddef>

namespace {

constexpr int kLumaBlack = 16;

template <class PackRow>
void packRows(const HalfChromaPicture& picture, uint8_t* dst, int dstPitch, PackRow packRow)
{
    const int pairs = picture.width / 2;
    // With half-height chroma, two luma rows share one chroma row: rows 6 and 7 both read chroma
    // row 3. Full-height chroma is read row for row.
    const bool halfHeight = picture.chromaHeight < picture.height;
    for (int row = 0; row < picture.height; ++row) {
        const ptrdiff_t chromaRow = ptrdiff_t(halfHeight ? row / 2 : row) * picture.chromaPitch;
        packRow(picture.luma + ptrdiff_t(row) * picture.lumaPitch, picture.cb + chromaRow, picture.cr + chromaRow,
                dst + ptrdiff_t(row) * dstPitch, pairs);
    }
}

// Cb and Cr interleaved as NV12 holds them: the Cb of pair x at cb[2x], its Cr at cr[2x].
void packInterleavedChromaRow(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int pairs)
{
    for (int x = 0; x < pairs; ++x) {
        out[4 * x] = cb[2 * x];
        out[4 * x + 1] = luma[2 * x];
        out[4 * x + 2] = cr[2 * x];
        out[4 * x + 3] = luma[2 * x + 1];
    }
}

void packStraight(const HalfChromaPicture& picture, uint8_t* dst, int dstPitch)
{
    // Planar chroma makes the rows the MPEG-2 decoder makes, with its vector line interleave.
    if (picture.chromaStep == 2)
        packRows(picture, dst, dstPitch, packInterleavedChromaRow);
    else
        packRows(picture, dst, dstPitch, mpeg2InterleaveLine);
}

} // namespace

void H264PicturePacker::setTarget(int width, int height)
{
    // A negative size becomes 0, which pack then refuses.
    m_width = width > 0 ? width : 0;
    m_height = height > 0 ? height : 0;
}

bool H264PicturePacker::pack(const HalfChromaPicture& picture, uint8_t* dst, int dstPitch)
{
    // Two pixels share one 4-byte group, so a width below 2 gives no output, and a row needs 2
    // bytes per pixel of pitch.
    if (!dst || m_width < 2 || m_height < 1 || dstPitch < 2 * m_width || !picture.luma || !picture.cb || !picture.cr
        || picture.width < 2 || picture.height < 1 || picture.chromaHeight < 1)
        return false;
    if (picture.width == m_width && picture.height == m_height) {
        packStraight(picture, dst, dstPitch);
        return true;
    }
    const int chromaWidth = m_width / 2;
    // Rounded up so that the last row of an odd height still has chroma: 5 rows need 3, as row 4
    // reads chroma row 2. Scaled chroma is half height even when the source's is full height.
    const int chromaHeight = (m_height + 1) / 2;
    const size_t lumaSize = size_t(m_width) * size_t(m_height);
    const size_t chromaSize = size_t(m_width) * size_t(chromaHeight);
    m_luma.resize(lumaSize);
    m_cb.resize(chromaSize);
    scalePlane8(picture.luma, m_luma.data(), picture.width, picture.height, m_width, m_height, picture.lumaPitch,
                m_width, 0, m_height, kLumaBlack, false);
    // Starts out describing interleaved chroma, with Cr one byte after Cb in the same buffer; the
    // planar branch below must change both cr and chromaStep.
    HalfChromaPicture scaled{.luma = m_luma.data(),
                             .lumaPitch = m_width,
                             .cb = m_cb.data(),
                             .cr = m_cb.data() + 1,
                             .chromaPitch = m_width,
                             .chromaStep = 2,
                             .width = m_width,
                             .height = m_height,
                             .chromaHeight = chromaHeight};
    if (picture.chromaStep == 2) {
        scaleChromaPairs8(picture.cb, m_cb.data(), picture.width / 2, picture.chromaHeight, chromaWidth, chromaHeight,
                          picture.chromaPitch, m_width, 0, chromaHeight, false);
    } else {
        // Planar chroma keeps its planes: Cb in m_cb, Cr in m_cr, each chromaWidth wide.
        m_cr.resize(chromaSize);
        scalePlane8(picture.cb, m_cb.data(), picture.width / 2, picture.chromaHeight, chromaWidth, chromaHeight,
                    picture.chromaPitch, m_width, 0, chromaHeight, 128, false);
        scalePlane8(picture.cr, m_cr.data(), picture.width / 2, picture.chromaHeight, chromaWidth, chromaHeight,
                    picture.chromaPitch, m_width, 0, chromaHeight, 128, false);
        scaled.cr = m_cr.data();
        scaled.chromaStep = 1;
    }
    packStraight(scaled, dst, dstPitch);
    return true;
}
