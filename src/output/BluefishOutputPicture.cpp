// The output thread's picture of one frame: line-doubled when a single field is shown, scaled
// to 1080p for a 4K or UHD output, converted to the card's line format for RGB, then written
// into the card buffer of the frame's slot.

#include "output/BluefishOutputThread.h"

#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "sdk/bluefish/BlueTypes.h"
#include "sdk/bluefish/BlueVelvet.h"
#include "utils/FrameGeometry.h"
#include "video/ConvertFrame.h"
#include "video/TessarayCSC.h"

#include <algorithm>
#include <cstring>

namespace bluefish444::threads {

namespace {

constexpr int32_t kScaleStripes = 4;

bool sameGeometry(int32_t a, int32_t b)
{
    int32_t wa = 0, ha = 0, wb = 0, hb = 0;
    bool ia = false, ib = false;
    getFrameGeometry(wa, ha, ia, a);
    getFrameGeometry(wb, hb, ib, b);
    return wa == wb && ha == hb && ia == ib;
}

} // namespace

const uint8_t* OutputThread::doubleField(const uint8_t* source, uint32_t& sourcePitch,
                                         const TessarayVideoFrameBuffer& video, int32_t field)
{
    const uint32_t settingsPitch = uint32_t(std::max(m_settings.rowBytes, 0));
    const uint32_t lines = std::min(uint32_t(std::max(m_settings.height, 0)), video.lines() ? video.lines() : ~0u);
    const uint32_t length = std::min(settingsPitch, video.pitch() ? video.pitch() : settingsPitch);
    uint8_t* doubled =
        workingBlock(m_fieldBuffer, m_fieldHeld, size_t(std::max(m_settings.height, 0)) * settingsPitch);
    if (!doubled || lines == 0 || length == 0)
        return source;
    // Each line of the field is shown twice; a field of an odd count of lines ends on a single
    // line, and neither side reads or writes past its picture.
    const uint32_t sourceLines = video.pitch() ? uint32_t(video.size() / video.pitch()) : 0;
    uint32_t sourceLine = field == 2 ? 1 : 0;
    for (uint32_t line = 0; line < lines; line += 2, sourceLine += 2) {
        if (sourceLine >= sourceLines)
            break;
        const uint8_t* from = source + size_t(sourceLine) * video.pitch();
        std::memcpy(doubled + size_t(line) * settingsPitch, from, length);
        if (line + 1 < lines)
            std::memcpy(doubled + size_t(line + 1) * settingsPitch, from, length);
    }
    sourcePitch = settingsPitch;
    return doubled;
}

void OutputThread::transferPicture(const TessarayFrame& frame, const TessarayVideoFrameBuffer& video, uint32_t slot)
{
    const uint8_t* source = video.data();
    uint32_t sourcePitch = video.pitch();
    size_t sourceBytes = video.size();
    if (!source)
        return;
    const int32_t field = frame.fieldSelect();
    if (m_settings.interlaced && (field == 1 || field == 2)) {
        source = doubleField(source, sourcePitch, video, field);
        if (source != video.data())
            sourceBytes = m_fieldHeld;
    }

    if (m_aspectMode && m_targetResolution != -1 && !sameGeometry(m_settings.resolution, m_targetResolution)) {
        int32_t width = 0, height = 0;
        bool interlaced = false;
        getFrameGeometry(width, height, interlaced, m_targetResolution);
        const int32_t pitch = getPitch(m_settings.pixelFormat, width);
        uint8_t* scaled = workingBlock(m_scaleBuffer, m_scaleHeld, size_t(height) * size_t(pitch));
        if (scaled && ConvertFrame(source, scaled, m_settings.pixelFormat, m_settings.pixelFormat,
                                   m_settings.resolution, m_targetResolution, m_aspectMode, kScaleStripes)) {
            source = scaled;
            sourcePitch = uint32_t(pitch);
            sourceBytes = m_scaleHeld;
        }
    }

    if (m_lineConverter) {
        const int32_t height = m_lineConverter->height();
        const int32_t pitch = (m_lineConverter->width() + 47) / 48 * 128;
        uint8_t* converted = workingBlock(m_convertBuffer, m_convertHeld, size_t(height) * size_t(pitch));
        // The converter reads every line of its height: a shorter picture is not converted.
        if (converted && size_t(height) * sourcePitch <= sourceBytes) {
            m_lineConverter->setDestination(converted, pitch);
            m_lineConverter->convert(source, int32_t(sourcePitch));
            source = converted;
            sourceBytes = m_convertHeld;
        }
    }

    // A picture smaller than the card's frame goes as far as it reaches, never beyond.
    const auto bytes = uint32_t(std::min<size_t>(m_frameBytes, sourceBytes));
    sdk()->SystemBufferWriteAsync(const_cast<uint8_t*>(source), bytes, nullptr,
                                  (slot & kBlueBufferIndexMask) | kBlueImageTag, 0);
}

} // namespace bluefish444::threads
