#include "input/StillPictureReader.h"

#include "base/TessarayDbg.h"
#include "utils/FrameGeometry.h"
#include "video/TessarayCSC.h"

#include <QImage>
#include <QImageReader>

namespace {

// The largest picture read: the largest frame of the formats (DCI 4K). Nothing larger can be
// shown, and a small compressed file can declare a picture that would take gigabytes.
constexpr int32_t kMaxPictureWidth = 4096;
constexpr int32_t kMaxPictureHeight = 2160;

// The converter layout of a pixel format, or -1 when the reader cannot make it.
int32_t layoutOf(TessarayPixelFormat_t format)
{
    switch (format) {
    case TsyPixelFormat::YUV8:
        return Uyvy8;
    case TsyPixelFormat::YUV10:
        return V210;
    case TsyPixelFormat::RGB10:
        return R210;
    default:
        return -1;
    }
}

TessarayResolution_t standardResolution(int32_t width, int32_t height)
{
    const TessarayResolution_t code = getResolutionCode(width, height, false);
    int32_t w = 0, h = 0;
    bool interlaced = false;
    getFrameGeometry(w, h, interlaced, code);
    return w == width && h == height ? code : -1;
}

} // namespace

StillPictureReader::StillPictureReader(TessarayPixelFormat_t format, std::optional<ColourMatrix> matrix)
    : m_format(format), m_matrix(matrix)
{
}

bool StillPictureReader::open(const std::string& path)
{
    m_picture.clear();
    m_width = m_height = m_pitch = 0;
    m_resolution = -1;
    const int32_t layout = layoutOf(m_format);
    if (layout < 0) {
        TSY_LOG("StillPictureReader: pixel format %d cannot be made from a picture", m_format);
        return false;
    }
    // The size a file declares is checked before anything of that size is allocated; no size
    // at all means no picture file.
    QImageReader reader(QString::fromStdString(path));
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxPictureWidth || size.height() > kMaxPictureHeight)) {
        TSY_LOG("StillPictureReader: '%s' is %dx%d, larger than the largest picture read (%dx%d)", path.c_str(),
                size.width(), size.height(), kMaxPictureWidth, kMaxPictureHeight);
        return false;
    }
    QImage image;
    if (!size.isValid() || !reader.read(&image)) {
        TSY_LOG("StillPictureReader: cannot read '%s'", path.c_str());
        return false;
    }
    // Some formats declare one size and decode another (a GIF's first frame and its screen).
    if (image.width() > kMaxPictureWidth || image.height() > kMaxPictureHeight) {
        TSY_LOG("StillPictureReader: '%s' decodes to %dx%d, larger than the largest picture read (%dx%d)",
                path.c_str(), image.width(), image.height(), kMaxPictureWidth, kMaxPictureHeight);
        return false;
    }
    image = image.convertToFormat(QImage::Format_ARGB32); // bytes B G R A in memory
    m_width = image.width();
    m_height = image.height();
    m_pitch = getPitch(m_format, m_width);
    m_resolution = standardResolution(m_width, m_height);
    m_picture.assign(size_t(m_pitch) * size_t(m_height), 0);
    TessarayCSC csc(m_width, m_height, false, Bgra8, layout);
    if (m_matrix)
        csc.setMatrix(*m_matrix);
    csc.setDestination(m_picture.data(), m_pitch);
    csc.convert(image.constBits(), int32_t(image.bytesPerLine()));
    return true;
}
