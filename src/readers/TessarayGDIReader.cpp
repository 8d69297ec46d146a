#include "readers/TessarayGDIReader.h"

#include "base/TessarayDbg.h"
#include "buffers/PagePool.h"
#include "utils/FrameGeometry.h"
#include "video/TessarayCSC.h"

#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct StillSize {
    int32_t width, height;
    TessarayResolution_t resolution;
    TessarayFramerate_t frameRate;
};

// The sizes a still may have, and the clip each one makes.
constexpr StillSize kStillSizes[] = {
    {720, 486, TsyResolution::NTSC, TsyRate::Fps59_94},
    {720, 576, TsyResolution::PAL, TsyRate::Fps50},
    {1280, 720, TsyResolution::HD720p, TsyRate::Fps59_94},
    {1920, 1080, TsyResolution::HD1080i, TsyRate::Fps59_94},
};
constexpr int32_t kInterlacedWidth = 1920;

const StillSize* stillSize(int32_t width, int32_t height)
{
    for (const StillSize& size : kStillSizes) {
        if (size.width == width && size.height == height)
            return &size;
    }
    return nullptr;
}

// No JPEG or PNG file of the largest still needs more (16-bit RGBA stored without compression is
// about 17 MB); a larger file is refused before it is read.
constexpr std::streamoff kMaxFileBytes = 64 << 20;

// Why a file gives no still; empty when it gives one.
using Refusal = std::string;

Refusal readWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return "the file cannot be read";
    const std::streamoff length = in.tellg();
    if (length <= 0 || length > kMaxFileBytes)
        return "the file is empty or larger than any still (64 MiB)";
    bytes.resize(size_t(length));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length))
        return "the file cannot be read";
    return {};
}

Refusal sizeRefusal(uint32_t width, uint32_t height)
{
    if (stillSize(int32_t(width), int32_t(height)))
        return {};
    return "the picture is " + std::to_string(width) + "x" + std::to_string(height) +
           ", not 720x486, 720x576, 1280x720 or 1920x1080";
}

// A decoded picture as rows of blue, green, red and alpha bytes, 4 x width bytes a row.
struct BgraPicture {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rows;
};

// The picture is decoded only when its size is one of the stills', so a small file that declares
// a huge picture costs nothing. A JPEG that the decoder has to warn about (cut short, damaged
// data) is refused rather than shown with grey or garbled parts.
Refusal decodeJpeg(const std::vector<uint8_t>& file, BgraPicture& picture)
{
    const std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitDecompress(), tjDestroy);
    if (!handle)
        return "no JPEG decoder";
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle.get(), file.data(), file.size(), &width, &height, &subsampling, &colourspace) != 0)
        return std::string("the JPEG header cannot be read: ") + tjGetErrorStr2(handle.get());
    if (Refusal refusal = sizeRefusal(uint32_t(width), uint32_t(height)); !refusal.empty())
        return refusal;
    picture.width = width;
    picture.height = height;
    picture.rows.resize(size_t(width) * 4 * size_t(height));
    if (tjDecompress2(handle.get(), file.data(), file.size(), picture.rows.data(), width, width * 4, height, TJPF_BGRA,
                      TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0)
        return std::string("the JPEG is damaged or cut short: ") + tjGetErrorStr2(handle.get());
    return {};
}

Refusal decodePng(const std::vector<uint8_t>& file, BgraPicture& picture)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return std::string("the PNG header cannot be read: ") + image.message;
    if (Refusal refusal = sizeRefusal(image.width, image.height); !refusal.empty()) {
        png_image_free(&image);
        return refusal;
    }
    image.format = PNG_FORMAT_BGRA;
    picture.width = int32_t(image.width);
    picture.height = int32_t(image.height);
    picture.rows.resize(PNG_IMAGE_SIZE(image));
    // Frees the image's reading state whatever the outcome.
    if (!png_image_finish_read(&image, nullptr, picture.rows.data(), 0, nullptr))
        return std::string("the PNG is damaged or cut short: ") + image.message;
    return {};
}

Refusal decodeStill(const std::vector<uint8_t>& file, BgraPicture& picture)
{
    static constexpr uint8_t kJpegStart[] = {0xFF, 0xD8, 0xFF};
    static constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto startsWith = [&file](const auto& magic) {
        return file.size() >= sizeof magic && std::memcmp(file.data(), magic, sizeof magic) == 0;
    };
    if (startsWith(kJpegStart))
        return decodeJpeg(file, picture);
    if (startsWith(kPngSignature))
        return decodePng(file, picture);
    return "the file is neither a JPEG nor a PNG picture";
}

// The pixel format of the picture made for a requested one: 10-bit RGB for any code the reader
// does not make, so that the picture's pitch is the one of the lines it really holds.
TessarayPixelFormat_t pictureFormatOf(TessarayPixelFormat_t requested)
{
    switch (requested) {
    case TsyPixelFormat::YUV8:
    case TsyPixelFormat::YUV10:
    case TsyPixelFormat::RGB12: return requested;
    default: return TsyPixelFormat::RGB10;
    }
}

// The converter layout of a picture format.
int32_t layoutOf(TessarayPixelFormat_t pictureFormat)
{
    switch (pictureFormat) {
    case TsyPixelFormat::YUV8: return Uyvy8;
    case TsyPixelFormat::YUV10: return V210;
    case TsyPixelFormat::RGB12: return Rgb12;
    default: return R210;
    }
}

} // namespace

TessarayGDIReader::TessarayGDIReader(TessarayPixelFormat_t pixelFormat) : m_pixelFormat(pictureFormatOf(pixelFormat))
{
}

TessarayGDIReader::~TessarayGDIReader()
{
    close();
    // Buffers are released before their reader goes; any that were not can no longer be.
    for (const auto& [block, count] : m_lent)
        pagePoolFree(block);
}

bool TessarayGDIReader::open(const std::string& path)
{
    close();
    std::vector<uint8_t> file;
    BgraPicture picture;
    Refusal refusal = readWholeFile(path, file);
    if (refusal.empty())
        refusal = decodeStill(file, picture);
    if (!refusal.empty()) {
        TSY_LOG("TessarayGDIReader: cannot open '%s': %s", path.c_str(), refusal.c_str());
        return false;
    }
    const StillSize& size = *stillSize(picture.width, picture.height);
    const int32_t pitch = getPitch(m_pixelFormat, picture.width);
    const uint64_t pictureSize = uint64_t(pitch) * uint64_t(picture.height);
    auto* block = static_cast<uint8_t*>(pagePoolAlloc(uint32_t(pictureSize), false));
    if (!block) {
        TSY_LOG("TessarayGDIReader: no memory for the picture of '%s'", path.c_str());
        return false;
    }
    // A reused block holds its last user's bytes, and the conversion leaves the end of a padded
    // line alone.
    std::memset(block, 0, pictureSize);
    TessarayCSC converter(picture.width, picture.height, false, Bgra8, layoutOf(m_pixelFormat));
    converter.setDestination(block, pitch);
    converter.convert(picture.rows.data(), picture.width * 4);
    replacePicture(block);
    m_pictureSize = pictureSize;
    m_width = picture.width;
    m_resolution = size.resolution;
    m_frameRate = size.frameRate;
    return true;
}

void TessarayGDIReader::close()
{
    replacePicture(nullptr);
    m_pictureSize = 0;
    m_width = 0;
}

bool TessarayGDIReader::readFrame(uint32_t, TessarayFrameBuffer** video, TessarayAudioFrameBuffer**,
                                  TessarayTimecode*, bool, bool)
{
    if (!video || !m_picture)
        return false;
    *video = new TessarayFrameBuffer(m_picture, m_pictureSize, nullptr, false, nullptr);
    const std::lock_guard lock(m_lentLock);
    ++m_lent[m_picture];
    return true;
}

bool TessarayGDIReader::releaseVideoFrame(TessarayFrameBuffer* buffer)
{
    if (!buffer)
        return false;
    uint8_t* const block = buffer->data();
    delete buffer;
    const std::lock_guard lock(m_lentLock);
    const auto lent = m_lent.find(block);
    if (lent != m_lent.end() && --lent->second == 0) {
        m_lent.erase(lent);
        // A picture that is no longer the reader's was left for its last buffer.
        if (block != m_picture)
            pagePoolFree(block);
    }
    return true;
}

void TessarayGDIReader::replacePicture(uint8_t* block)
{
    const std::lock_guard lock(m_lentLock);
    if (m_picture && !m_lent.count(m_picture))
        pagePoolFree(m_picture);
    m_picture = block;
}

uint32_t TessarayGDIReader::getNumFrames()
{
    return m_picture ? 1 : 0;
}

bool TessarayGDIReader::isInterlaced()
{
    return m_picture && m_width == kInterlacedWidth;
}

bool TessarayGDIReader::getCodecInfo(int32_t& codec, int32_t& quality)
{
    codec = TsyCodec::Uncompressed;
    quality = kUncompressedQuality;
    return m_picture != nullptr;
}

bool TessarayGDIReader::getVideoFormat(TessarayResolution_t& resolution, TessarayFramerate_t& frameRate,
                                       TessarayPixelFormat_t& pixelFormat, bool& interlaced)
{
    resolution = m_resolution;
    frameRate = m_frameRate;
    pixelFormat = m_pixelFormat;
    interlaced = isInterlaced();
    return m_picture != nullptr;
}

bool TessarayGDIReader::getStartTimecode(bool& dropFrame, TessarayTimecode& timecode)
{
    dropFrame = false;
    timecode = m_startTimecode;
    return m_picture != nullptr;
}
