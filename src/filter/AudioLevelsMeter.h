#pragma once
// A bar graph of a frame's audio levels burnt into its picture: one bar of 40 segments per
// channel (up to 32) with green, yellow and red zones, the RMS level lit brightly, the peak
// dimmer and a peak-hold mark, a label under every bar ("S" silent, "T" tone, else the source
// channel from 1) and a one-letter title. The meter keeps a pre-rendered bitmap of background
// and labels in the blending form, re-rendered only when the channel count, the colours or the
// channel sources change; per frame it paints the segments and blends one rectangle.
//
// Sizes are canvas pixels (half the frame's); owners report twice them to the interface. A
// meter belongs to its owner's frame-processing thread.

#include "base/ColourMatrix.h"
#include "buffers/TessarayAudioRoutingData.h"
#include "filter/AudioLevels.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class TessarayAudioFrameBuffer;
class TessarayFrameBuffer;


// True for the standard-definition resolution codes 0, 1, 2 and 8.
bool isSDResolution(int32_t resolution);

class AudioLevelsMeter {
public:
    static constexpr int32_t kSegments = 40;
    static constexpr float kScale = 0.66f; // segments per decibel

    // x and y are frame coordinates.
    AudioLevelsMeter(int32_t resolution, int32_t pixelFormat, char title, int32_t x, int32_t y);

    void setPosition(int32_t x, int32_t y);
    // 0 to 32; a change re-renders the bitmap at the next draw.
    void setChannelCount(int32_t channels);
    int32_t channelCount() const { return m_channels; }
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }

    // Measures the audio and burns the meter into the picture (both eyes of a stereo picture).
    // Colours are 0xAARRGGBB. Nothing happens without channels or audio.
    void draw(TessarayFrameBuffer& picture, const TessarayAudioFrameBuffer* audio, uint32_t textColour,
              uint32_t backgroundColour, const TessarayAudioRoutingData& sources);
    // Renders background and labels into the bitmap.
    void rebuild();

    // The clock of the peak hold, in seconds; the process's run time unless a test sets one.
    void setClock(std::function<double()> clock) { m_clock = std::move(clock); }
    // The bitmap in the blending form, width x height pixels (for tests and benchmarks).
    const std::vector<uint32_t>& bitmap() const { return m_bitmap; }

private:
    struct Geometry {
        int32_t segmentHeight;
        int32_t barWidth;
        int32_t labelWidth;
        int32_t barOffset;
        int32_t barGap;
        int32_t labelFontSize;
    };
    static Geometry geometryOf(int32_t resolution);
    int32_t columnWidth() const { return m_geometry.barGap + m_geometry.barWidth; }
    int32_t labelTop() const { return kSegments * (m_geometry.segmentHeight + 1) + 1; }
    void resizeBitmap();
    // The colour of a segment state (0 off to 4 red) in the frame's form.
    uint32_t segmentColour(int state) const;
    void paintChannel(int32_t channel, float rms, float peak, float hold, uint32_t transparency);
    void blendInto(TessarayFrameBuffer& picture) const;

    Geometry m_geometry;
    int32_t m_pixelFormat;
    bool m_rgb;
    char m_title;
    int32_t m_x;
    int32_t m_y;
    int32_t m_canvasWidth = 0;
    ColourMatrix m_matrix = ColourMatrix::Bt709; // of the frames drawn on
    float m_yellowThreshold;
    float m_redThreshold;
    int32_t m_channels = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_rebuildNeeded = true;
    bool m_boxEnabled = true;
    uint32_t m_textColour = 0;
    uint32_t m_backgroundColour = 0;
    TessarayAudioRoutingData m_sources;
    std::array<float, kMaxLevelChannels> m_hold{};
    double m_lastHoldReset = 0.0;
    std::function<double()> m_clock;
    std::vector<uint32_t> m_bitmap;
};
