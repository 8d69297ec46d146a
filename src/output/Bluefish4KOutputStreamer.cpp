/*
 * Opens the channels in the mode of one quadrant and derives the 4K geometry by doubling that
 * mode's lines and line bytes. Each picture then goes out either straight from its own buffer or
 * by way of one staging frame, which also serves as the black picture. prepare4KGeometry must
 * succeed before frames are allocated or written, because the later steps rely on the sizes it
 * stores and the limits it checks.
 */
#include "output/Bluefish4KOutputStreamer.h"

#include "output/V210RegroupLine.h"

#include "base/TessarayDbg.h"
#include "sdk/bluefish/BlueTypes.h"
#include "buffers/TessarayAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "utils/FastMemcpy.h"
#include "utils/FrameGeometry.h"
#include "utils/PixelValues.h"
#include "videoio/BluefishConversions.h"

#include <algorithm>
#include <cstring>

namespace {

// The 4K frame the output stages pictures in.
constexpr size_t kStagingBytes = 0x21C0000; // 4096 x 2160 at 4 bytes a pixel
// The 4096-wide v210 line: its left 2K half with the padding of a 2K line, and the right half
// as 342 groups starting at pixel 2048.
constexpr uint32_t kLeftHalfBytes = 5504;
// 2048 pixels are 341 groups of six and two pixels over, so the right half starts inside a group.
// Covering its 2048 pixels takes 342 groups, which at 16 bytes each are 5472 bytes and fit the
// 5504 of a half line.
constexpr uint32_t kRightHalfFirstPixel = 2048;
constexpr uint32_t kRightHalfGroups = 342;
constexpr uint32_t kDci4KV210Pitch = 11008;

std::vector<BluefishOutputChannelInfo> withoutChannelValues(std::vector<BluefishOutputChannelInfo> channels)
{
    for (BluefishOutputChannelInfo& channel : channels)
        channel.channelValue = 0;
    return channels;
}

} // namespace

// The staging block is requested here, but whether it was obtained is checked in
// prepare4KGeometry, which fails the open if not.
Bluefish4KOutputStreamer::Bluefish4KOutputStreamer(uint64_t deviceIndex, uint64_t channelIndex, int32_t vendor,
                                                   int32_t model, std::vector<BluefishOutputChannelInfo> channels,
                                                   std::shared_ptr<TessarayAllocator> videoAllocator,
                                                   std::shared_ptr<TessarayAllocator> audioAllocator)
    : BluefishBaseOutputStreamer(deviceIndex, channelIndex, vendor, model, withoutChannelValues(std::move(channels)),
                                 std::move(videoAllocator), std::move(audioAllocator)),
      m_staging(kStagingBytes)
{
}

int32_t Bluefish4KOutputStreamer::open(const TessarayOutputStreamerSettings& settings,
                                       TessarayOutputStreamerCallback* callback)
{
    // Checked before the base open, because writePicture addresses its channels by fixed index.
    if (channels().size() < requiredChannels()) {
        TSY_LOG("%s: Error: Bluefish sdk count should be 4", logPrefix().c_str());
        return -1;
    }
    return BluefishBaseOutputStreamer::open(settings, callback);
}

std::string Bluefish4KOutputStreamer::threadName()
{
    return "bf4kOutputThread[" + std::to_string(getDeviceIndex()) + ":" + std::to_string(getChannelIndex()) + "]";
}

// The subtraction relies on each field rate's constant lying three above that of its frame rate.
uint32_t Bluefish4KOutputStreamer::outputVideoMode(const TessarayOutputStreamerSettings& settings) const
{
    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;
    getFrameGeometry(width, height, interlaced, settings.resolution);
    TessarayFramerate_t rate = settings.frameRate;
    // An interlaced picture counts its rate in frames: 50 and 60 fields are 25 and 30 frames.
    if (interlaced && rate >= TsyRate::Fps50 && rate <= TsyRate::Fps60)
        rate -= 3;
    const bool twoK = settings.resolution == TsyResolution::DCI2K || settings.resolution == TsyResolution::DCI4K;
    return getBluefishVideoMode(twoK ? TsyResolution::DCI2K : TsyResolution::HD1080p, rate, false);
}

bool Bluefish4KOutputStreamer::onChannelsReady()
{
    // This has to come first, because it computes the 4K line pitch that the last property
    // carries.
    if (!prepare4KGeometry())
        return false;
    setPropertyOnEveryChannel(bpOutputProperty49, bytesPerLine());
    setPropertyOnEveryChannel(bpOutputProperty50, linesPerFrame());
    setPropertyOnEveryChannel(bpOutputProperty63, m_lineBytes4K);
    return true;
}

// Needs the quadrant geometry to be known already. A quadrant of 1080 lines at 5120 bytes gives a
// 4K frame of 2160 lines at 10240 bytes, 22118400 bytes in all. A resolution without a width
// leaves the pitch and frame size at 0, which the check below refuses.
bool Bluefish4KOutputStreamer::prepare4KGeometry()
{
    const TessarayOutputStreamerSettings& settings = *getSettings();
    m_resolution = settings.resolution;
    m_pixelFormat = settings.pixelFormat;
    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;
    getFrameGeometry(width, height, interlaced, settings.resolution);
    m_sourceWidth = uint32_t(width);
    m_sourceHeight = uint32_t(height);
    m_sourcePitch = width > 0 ? uint32_t(getPitch(settings.pixelFormat, width)) : 0;
    m_sourceFrameBytes = uint64_t(m_sourceHeight) * m_sourcePitch;
    m_lines4K = 2 * linesPerFrame();
    m_lineBytes4K = 2 * bytesPerLine();
    m_frameBytes4K = 4 * bytesPerFrame();
    TSY_LOG("%s: golden: %u, size 2K: %u, src res: %u x %u", logPrefix().c_str(), goldenValue(), bytesPerFrame(),
            m_sourceWidth, m_sourceHeight);
    // The 4K frame must fit the staging frame, and a smaller picture must fit inside the 4K one.
    if (!m_staging.data || m_frameBytes4K > m_staging.size || m_sourceFrameBytes == 0 ||
        m_sourceHeight > m_lines4K || m_sourcePitch > m_lineBytes4K) {
        TSY_LOG("%s: a %u x %u picture does not fit the 4K frame of the output mode", logPrefix().c_str(),
                m_sourceWidth, m_sourceHeight);
        return false;
    }
    return true;
}

// Fills the staging frame and returns a view of it, not a copy, so the result must not outlive
// this streamer. The fill also supplies the black border around smaller pictures, since centre
// writes just the middle.
std::unique_ptr<TessarayVideoFrameBuffer> Bluefish4KOutputStreamer::blackPicture(TessarayPixelFormat_t pixelFormat)
{
    fillBlack(m_staging.data.get(), m_frameBytes4K, pixelFormat);
    auto black = std::make_unique<TessarayVideoFrameBuffer>(m_staging.data.get(), m_lines4K, m_lineBytes4K, nullptr,
                                                            false, nullptr);
    black->setUsedLength(m_frameBytes4K);
    return black;
}

// The block has the size of the source picture, not of the 4K frame, and none is given out while
// the source geometry is still 0.
TessarayVideoFrameBuffer* Bluefish4KOutputStreamer::allocVideoFrame()
{
    const std::shared_ptr<TessarayAllocator>& allocator = videoAllocator();
    void* block = allocator && m_sourceFrameBytes ? allocator->alloc(m_sourceFrameBytes) : nullptr;
    if (!block) {
        TSY_LOG("%s: cannot allocate video frame buffer (size=%ld)", logPrefix().c_str(), long(m_sourceFrameBytes));
        return nullptr;
    }
    return new TessarayVideoFrameBuffer(block, m_sourceHeight, m_sourcePitch, nullptr, true, allocator);
}

int32_t Bluefish4KOutputStreamer::writeVideoFrame(const TessarayVideoFrameBuffer& buffer)
{
    // The black picture is recognised by its address. It already lies in the staging frame, so it
    // must not go through the copying steps below, which would copy the frame onto itself.
    if (buffer.data() == m_staging.data.get()) {
        writePicture(m_staging.data.get());
        return 0;
    }
    if (buffer.size() != m_sourceFrameBytes)
        TSY_LOG("%s: frame size = %u, should be %u", logPrefix().c_str(), uint32_t(buffer.size()),
                uint32_t(m_sourceFrameBytes));
    // Anything but the two 4K sizes is centred. A 4K picture goes out without a copy unless its
    // v210 halves need re-grouping or it is too short. A size mismatch is logged and does not stop
    // the frame.
    if (m_resolution != TsyResolution::DCI4K && m_resolution != TsyResolution::UHD) {
        centre(buffer);
        writePicture(m_staging.data.get());
    } else if (splitsDci4KV210() && m_resolution == TsyResolution::DCI4K && m_pixelFormat == TsyPixelFormat::YUV10 &&
               buffer.pitch() >= kDci4KV210Pitch) {
        regroupRightHalves(buffer);
        writePicture(m_staging.data.get());
    } else if (buffer.size() >= m_frameBytes4K) {
        writePicture(buffer.data());
    } else {
        // The card would read past the picture: the black staging frame goes instead.
        writePicture(m_staging.data.get());
    }
    return 0;
}

void Bluefish4KOutputStreamer::centre(const TessarayVideoFrameBuffer& buffer)
{
    // Half the spare lines and half the spare bytes of a line are skipped. A 1080-line picture of
    // 5120-byte lines in a 2160-line frame of 10240-byte lines starts 540 lines down and 2560
    // bytes in. prepare4KGeometry has ruled out larger pictures, so these unsigned differences
    // cannot wrap.
    uint8_t* destination = m_staging.data.get() + size_t(m_lines4K - m_sourceHeight) * m_lineBytes4K / 2 +
                           (m_lineBytes4K - m_sourcePitch) / 2;
    const uint8_t* source = buffer.data();
    // A buffer that reports no pitch is read with the source pitch, which also keeps the division
    // below from dividing by zero. A short buffer yields fewer lines.
    const uint32_t pitch = buffer.pitch() ? buffer.pitch() : m_sourcePitch;
    const uint32_t lines = std::min<uint64_t>(m_sourceHeight, buffer.size() / pitch);
    for (uint32_t line = 0; line < lines; ++line, source += pitch, destination += m_lineBytes4K)
        std::memcpy(destination, source, std::min(pitch, m_sourcePitch));
}

void Bluefish4KOutputStreamer::regroupRightHalves(const TessarayVideoFrameBuffer& buffer)
{
    // The caller has checked that the pitch is at least 11008, so it is not zero here.
    const uint32_t lines = std::min<uint64_t>(m_lines4K, buffer.size() / buffer.pitch());
    for (uint32_t line = 0; line < lines; ++line) {
        const uint8_t* source = buffer.data() + size_t(line) * buffer.pitch();
        uint8_t* destination = m_staging.data.get() + size_t(line) * m_lineBytes4K;
        fastMemcpy(destination, source, kLeftHalfBytes);
        // The right half is written where the left half's padding ends, so that a right-hand
        // quadrant begins on a whole group.
        regroupV210Line(source, kRightHalfFirstPixel, kRightHalfGroups, destination + kLeftHalfBytes);
    }
}

void Bluefish4KOutputStreamer::writePicture(const uint8_t* picture)
{
    const uint32_t top = m_lineBytes4K * linesPerFrame(); // the bytes of the top half
    const uint32_t half = bytesPerLine();                 // a quadrant line: half a 4K line
    writeChannel(0, picture, top);
    // A right-hand quadrant starts half a line in, so its transfer is half a line shorter. With
    // 10240-byte lines and 1080 quadrant lines, channel 3 starts at 11064320 and reads 11054080
    // bytes, ending exactly at 22118400, the end of the frame; a full-length read would run past
    // it.
    writeChannel(1, picture + half, top - half);
    writeChannel(2, picture + top, top);
    writeChannel(3, picture + top + half, top - half);
}
