#include "filter/AudioLevelsMeter.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "filter/CanvasBlending.h"
#include "filter/MemoryFontManager.h"
#include "filter/MemorySymbols.h"
#include "utils/FrameGeometry.h"

#include <algorithm>
#include <string>

namespace {

// Segment colours by state: off, green (RMS or hold mark), dim green (up to the peak), yellow,
// red; as red, green, blue and as Y, Cb, Cr.
constexpr uint8_t kRgbColours[5][3] = {{51, 51, 51}, {51, 255, 51}, {51, 128, 51}, {255, 255, 51}, {255, 51, 51}};
constexpr uint8_t kYCbCrColours[5][3] = {{51, 128, 128}, {170, 60, 42}, {96, 102, 95}, {231, 26, 144}, {111, 93, 230}};

uint32_t packed(const uint8_t (&components)[3], uint32_t transparency)
{
    return transparency << 24 | uint32_t(components[0]) << 16 | uint32_t(components[1]) << 8 | components[2];
}

// The label of channel c: "S" silent, "T" tone, else its source channel from 1; a channel
// beyond the source list shows its own number.
std::string channelLabel(size_t c, const TessarayAudioRoutingData& sources)
{
    if (c >= sources.size())
        return std::to_string(c + 1);
    if (sources[c].source == 0)
        return "S";
    if (sources[c].source == 1)
        return "T";
    return std::to_string(int64_t(sources[c].value) + 1);
}

bool sameSources(const TessarayAudioRoutingData& a, const TessarayAudioRoutingData& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const TessarayAudioRoutingEntry& x, const TessarayAudioRoutingEntry& y) {
                          return x.source == y.source && x.value == y.value;
                      });
}

} // namespace

bool isSDResolution(int32_t resolution)
{
    return resolution == 0 || resolution == 1 || resolution == 2 || resolution == 8;
}

AudioLevelsMeter::Geometry AudioLevelsMeter::geometryOf(int32_t resolution)
{
    if (isSDResolution(resolution))
        return {1, 10, 16, 3, 10, 14};
    // 4K doubles the HD sizes; its bar keeps the HD bar's place in its column, doubled.
    if (resolution == 7)
        return {4, 20, 32, 6, 20, 28};
    return {2, 10, 16, 3, 10, 14};
}

AudioLevelsMeter::AudioLevelsMeter(int32_t resolution, int32_t pixelFormat, char title, int32_t x, int32_t y)
    : m_geometry(geometryOf(resolution))
    , m_pixelFormat(pixelFormat)
    , m_rgb(isRgbBlendFormat(pixelFormat))
    , m_title(title)
    , m_x(int32_t(uint32_t(x) >> 1))
    , m_y(int32_t(uint32_t(y) >> 1))
    , m_yellowThreshold(float(kSegments * 4 / 5))
    , m_redThreshold(float(kSegments * 9 / 10))
    , m_clock(secondsSinceStart)
{
    if (resolution >= 0 && resolution <= 16) {
        int32_t frameWidth = 0;
        int32_t frameHeight = 0;
        bool interlaced = false;
        getFrameGeometry(frameWidth, frameHeight, interlaced, resolution);
        m_canvasWidth = frameWidth / 2;
        m_matrix = colourMatrixOfRaster(frameHeight);
    }
    m_height = m_geometry.labelFontSize + kSegments * (m_geometry.segmentHeight + 1) + 1;
    m_width = m_geometry.labelWidth;
}

void AudioLevelsMeter::setPosition(int32_t x, int32_t y)
{
    m_x = int32_t(uint32_t(x) >> 1);
    m_y = int32_t(uint32_t(y) >> 1);
}

void AudioLevelsMeter::setChannelCount(int32_t channels)
{
    channels = std::clamp(channels, 0, int32_t(kMaxLevelChannels));
    if (channels == m_channels)
        return;
    m_channels = channels;
    m_width = m_channels * columnWidth() + m_geometry.labelWidth;
    m_rebuildNeeded = true;
}

void AudioLevelsMeter::resizeBitmap()
{
    m_bitmap.assign(size_t(m_width) * size_t(m_height), 0);
}

void AudioLevelsMeter::rebuild()
{
    resizeBitmap();
    MemoryFontManager fonts(m_width * 2, m_height * 2, m_matrix);
    fonts.init();
    TessarayFont* font = fonts.getFont(kBurnInFontFamily, m_geometry.labelFontSize);
    const size_t labels = size_t(std::min<uint32_t>(uint32_t(m_channels), kMaxLevelChannels)) + 1;
    std::vector<std::string> texts{std::string(1, m_title)};
    for (size_t c = 0; c + 1 < labels; ++c)
        texts.push_back(channelLabel(c, m_sources));
    OverlayBoxes boxes;
    for (size_t i = 0; i < labels; ++i) {
        TextRect measured;
        font->measureText(texts[i].c_str(), measured, m_textColour);
        const int32_t left = int32_t(i) * columnWidth();
        boxes.push_back({{left, labelTop(), left + m_geometry.labelWidth, labelTop() + measured.bottom},
                         m_boxEnabled ? m_backgroundColour : 0u});
    }
    fonts.beginDraw(boxes);
    for (size_t i = 0; i < labels; ++i)
        font->drawText(texts[i].c_str(), boxes[i].rect, m_textColour);
    fonts.endDraw();
    const uint8_t* pixels = fonts.getPixels({{{0, 0, m_width, m_height}, 0}}, m_rgb);
    std::copy_n(reinterpret_cast<const uint32_t*>(pixels), m_bitmap.size(), m_bitmap.begin());

    if (m_boxEnabled) {
        const uint32_t transparency = transparencyOf(uint8_t(m_backgroundColour >> 24));
        uint32_t background = (m_backgroundColour & 0x00FFFFFFu) | transparency << 24;
        if (!m_rgb)
            background = toYCbCrForm(background, m_matrix);
        const int32_t lastRow = std::min(m_height - 1, m_height - m_geometry.labelFontSize);
        for (size_t i = 1; i < labels; ++i) {
            const int32_t left = int32_t(i) * columnWidth();
            const int32_t right = std::min(m_width, left + m_geometry.labelWidth);
            for (int32_t row = 0; row <= lastRow; ++row)
                std::fill(m_bitmap.begin() + row * m_width + left, m_bitmap.begin() + row * m_width + right,
                          background);
        }
    }
    m_rebuildNeeded = false;
}

uint32_t AudioLevelsMeter::segmentColour(int state) const
{
    return packed(m_rgb ? kRgbColours[state] : kYCbCrColours[state], 0);
}

void AudioLevelsMeter::paintChannel(int32_t channel, float rms, float peak, float hold, uint32_t transparency)
{
    const int32_t left = channel * columnWidth() + m_geometry.barOffset;
    const int32_t right = std::min(m_width, left + m_geometry.barWidth);
    for (int32_t k = kSegments; k >= 1; --k) {
        const float segment = float(k);
        int state = 0;
        const bool bright = segment < rms || (segment < hold && hold < segment + 1.0f);
        if (bright || segment < peak) {
            if (segment >= m_redThreshold)
                state = 4;
            else if (segment >= m_yellowThreshold)
                state = 3;
            else
                state = bright ? 1 : 2;
        }
        const uint32_t colour = segmentColour(state) | transparency << 24;
        const int32_t top = (kSegments - k) * (m_geometry.segmentHeight + 1) + 1;
        for (int32_t row = top; row < top + m_geometry.segmentHeight && row < m_height; ++row)
            std::fill(m_bitmap.begin() + row * m_width + left, m_bitmap.begin() + row * m_width + right, colour);
    }
}

void AudioLevelsMeter::draw(TessarayFrameBuffer& picture, const TessarayAudioFrameBuffer* audio,
                            uint32_t textColour, uint32_t backgroundColour,
                            const TessarayAudioRoutingData& sources)
{
    if (m_channels == 0 || !audio || !audio->data())
        return;
    if (m_rebuildNeeded || textColour != m_textColour || backgroundColour != m_backgroundColour ||
        !sameSources(sources, m_sources)) {
        m_textColour = textColour;
        m_backgroundColour = backgroundColour;
        m_sources = sources;
        rebuild();
    }
    std::array<float, kMaxLevelChannels> peaks{};
    std::array<float, kMaxLevelChannels> rms{};
    computeAudioLevels(audio->data(), audio->sampleCount(), audio->bytesPerSample(), audio->channelCount(),
                       peaks.data(), rms.data());
    const double now = m_clock();
    if (now - m_lastHoldReset > 1.5) {
        m_hold = peaks;
        m_lastHoldReset = now;
    } else {
        for (size_t c = 0; c < m_hold.size(); ++c)
            m_hold[c] = std::max(m_hold[c], peaks[c]);
    }
    const uint32_t transparency = transparencyOf(uint8_t(m_backgroundColour >> 24));
    for (int32_t i = 1; i <= m_channels; ++i) {
        const size_t c = size_t(i - 1);
        const bool silent = c < m_sources.size() && m_sources[c].source == 0;
        const float rmsLevel = silent ? 0.0f : levelToMeterDb(rms[c]) * kScale;
        const float peakLevel = silent ? 0.0f : levelToMeterDb(peaks[c]) * kScale;
        const float holdLevel = silent ? 0.0f : levelToMeterDb(m_hold[c]) * kScale;
        paintChannel(i, rmsLevel, peakLevel, holdLevel, transparency);
    }
    blendInto(picture);
}

void AudioLevelsMeter::blendInto(TessarayFrameBuffer& picture) const
{
    const CanvasBlendRoutine routine = canvasBlendRoutine(m_pixelFormat);
    const auto* video = dynamic_cast<const TessarayVideoFrameBuffer*>(&picture);
    if (!routine || !video || !picture.data())
        return;
    const TextRect frameArea = canvasAreaOfFrame(m_pixelFormat, video->pitch(), video->lines());
    // The meter's place, within the canvas of its resolution and the part the picture holds.
    const int64_t left = std::max(m_x, 0);
    const int64_t top = std::max(m_y, 0);
    const int64_t right = std::min({int64_t(m_canvasWidth), int64_t(m_x) + m_width, int64_t(frameArea.right)});
    const int64_t bottom = std::min(int64_t(m_y) + m_height, int64_t(frameArea.bottom));
    if (right <= left || bottom <= top)
        return;
    const TextRect rect{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
    const uint32_t canvasPitch = uint32_t(m_width) * 4;
    const auto* origin = reinterpret_cast<const uint8_t*>(m_bitmap.data()) +
                         size_t(rect.top - m_y) * canvasPitch + size_t(rect.left - m_x) * 4;
    const CanvasBlend blend{origin, rect, video->pitch(), canvasPitch};
    routine(picture.data(), blend);
    if (picture.isStereo() && picture.rightEyeData())
        routine(picture.rightEyeData(), blend);
}
