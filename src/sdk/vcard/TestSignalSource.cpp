/*
 * Generates a test signal: colour bars over a black band that shows the frame number, a steady
 * tone on every audio channel, and a running timecode. The packed bars are built once for each
 * format and layout and kept; render copies them into a new frame, then draws the counter and
 * fills the audio for that tick. The counter and the tone follow the stream's own tick, while the
 * timecode follows the board's signal tick.
 */
#include "sdk/vcard/TestSignalSource.h"

#include "sdk/vcard/PicturePacker.h"

#include "base/ColourMatrix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace vcard {

namespace {

struct Colour {
    uint16_t y, cb, cr;
};

// 75% bars in 10 bits (white, yellow, cyan, green, magenta, red, blue), coded with the matrix
// of the raster they are shown in, as the files that record them declare it.
std::array<Colour, 7> barColours(int lines)
{
    const LumaWeights w = lumaWeights(colourMatrixOfRaster(lines));
    constexpr double kLevel = 0.75;
    constexpr bool kRgb[7][3] = {{1, 1, 1}, {1, 1, 0}, {0, 1, 1}, {0, 1, 0}, {1, 0, 1}, {1, 0, 0}, {0, 0, 1}};
    std::array<Colour, 7> bars{};
    for (size_t i = 0; i < bars.size(); ++i) {
        const double r = kLevel * kRgb[i][0], g = kLevel * kRgb[i][1], b = kLevel * kRgb[i][2];
        const double y = w.kr * r + (1 - w.kr - w.kb) * g + w.kb * b;
        // Luma spans 64 to 940 and chroma 512 plus or minus 448. The white bar comes to y = 64 +
        // 876 * 0.75 = 721 with both chroma values at 512; yellow has cb = 512 - 336 = 176
        // whatever the matrix.
        bars[i] = {static_cast<uint16_t>(std::lround(64 + 876 * y)),
                   static_cast<uint16_t>(std::lround(512 + 896 * (b - y) / (2 * (1 - w.kb)))),
                   static_cast<uint16_t>(std::lround(512 + 896 * (r - y) / (2 * (1 - w.kr))))};
    }
    return bars;
}
// Full-level white, 64 + 876, so the digits are brighter than the 75% white bar.
constexpr Colour kWhite{940, 512, 512};

// 5 x 7 digits, one byte per row, bit 4 the leftmost pixel.
constexpr int kFontWidth = 5;
constexpr int kFontHeight = 7;
constexpr std::array<std::array<uint8_t, kFontHeight>, 10> kDigits{{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
}};

constexpr int kTonePeriod = 48; // 1 kHz at 48 kHz
constexpr double kToneAmplitude = 0.1; // -20 dBFS

// One period of the sine, built on the first call and shared by all sources. The peak, at index
// 12, is about 214748365, well inside int32_t.
const std::array<int32_t, kTonePeriod>& toneTable()
{
    static const auto table = [] {
        std::array<int32_t, kTonePeriod> t{};
        for (int i = 0; i < kTonePeriod; ++i)
            t[static_cast<size_t>(i)] = static_cast<int32_t>(
                std::lround(kToneAmplitude * 2147483647.0 * std::sin(2 * std::numbers::pi * i / kTonePeriod)));
        return t;
    }();
    return table;
}

// Where the counter sits: the band under the bars, digits scaled to a fraction of the height.
struct CounterGeometry {
    int bandTop;
    int scale;
    int left;
    int top;
};

// Both bars() and stampCounter() take their layout from here, so the digits land in the band that
// was left black. At 1920x1080 the band starts at row 810, the scale is 12, and the 84 rows of
// digits start at row 903, column 120.
CounterGeometry counterGeometry(const VideoFormat& format)
{
    CounterGeometry g{};
    g.bandTop = format.height * 3 / 4;
    g.scale = std::max(1, format.height / 90);
    g.left = format.width / 16;
    g.top = g.bandTop + (format.height - g.bandTop - kFontHeight * g.scale) / 2;
    return g;
}

} // namespace

TestSignalSource::TestSignalSource(std::string startTimecode) : startTimecode_(std::move(startTimecode)) {}

// Returns a reference into the cache, so callers must copy the picture before drawing on it. An
// empty entry means not packed yet. The cache is filled without a lock, relying on render being
// called on one thread at a time.
const std::vector<uint8_t>& TestSignalSource::bars(const VideoFormat& format, PixelLayout layout)
{
    auto& packed = barsCache_[{videoFormatName(format), layout}];
    if (!packed.empty())
        return packed;
    const uint32_t pitch = rowBytes(layout, format.width);
    packed.resize(static_cast<size_t>(pitch) * static_cast<size_t>(format.height));
    PlanarLine line(format.width);
    const std::array<Colour, 7> colours = barColours(format.height);
    for (size_t i = 0; i < colours.size(); ++i) {
        // Multiplying before dividing makes each bar end where the next begins and the last end at
        // the full width: at 1920 the edges are 0, 274, 548, 822, 1097, 1371, 1645 and 1920.
        const int from = static_cast<int>(i) * format.width / 7;
        const int to = static_cast<int>(i + 1) * format.width / 7;
        line.fill(colours[i].y, colours[i].cb, colours[i].cr, from, to);
    }
    const int bandTop = counterGeometry(format).bandTop;
    // Every row of the bars is the same: packed once, copied to the others.
    if (bandTop > 0)
        packLine(layout, line, packed.data());
    for (int row = 1; row < bandTop; ++row)
        std::memcpy(packed.data() + static_cast<size_t>(row) * pitch, packed.data(), pitch);
    fillBlackRows(layout, packed.data() + static_cast<size_t>(bandTop) * pitch, pitch, format.height - bandTop);
    return packed;
}

// Needs the frame's format, layout, rowBytes and picture to be set already. Digits are taken from
// the right with leading zeros, and a number too long for the counter loses its highest digits.
void TestSignalSource::stampCounter(CardFrame& frame, uint64_t number) const
{
    const auto g = counterGeometry(frame.format);
    std::array<int, kCounterDigits> digits{};
    for (int i = kCounterDigits - 1; i >= 0; --i, number /= 10)
        digits[static_cast<size_t>(i)] = static_cast<int>(number % 10);
    const int cell = (kFontWidth + 1) * g.scale;
    PlanarLine line(frame.format.width);
    std::vector<uint8_t> packed(frame.rowBytes);
    for (int fontRow = 0; fontRow < kFontHeight; ++fontRow) {
        line.fill(kBlackY, kBlackC, kBlackC, 0, line.width());
        for (int d = 0; d < kCounterDigits; ++d) {
            const uint8_t bits = kDigits[static_cast<size_t>(digits[static_cast<size_t>(d)])][static_cast<size_t>(fontRow)];
            for (int col = 0; col < kFontWidth; ++col) {
                if (bits & (0x10 >> col)) {
                    const int x = g.left + d * cell + col * g.scale;
                    line.fill(kWhite.y, kWhite.cb, kWhite.cr, x, x + g.scale);
                }
            }
        }
        // Each font row is packed once and copied to `scale` picture rows. The copy replaces whole
        // rows, which is harmless only because the band is black across the full width.
        packLine(frame.layout, line, packed.data());
        for (int r = 0; r < g.scale; ++r) {
            const int row = g.top + fontRow * g.scale + r;
            if (row >= g.bandTop && row < frame.format.height) // tiny pictures clip the digits
                std::memcpy(frame.video.data() + static_cast<size_t>(row) * frame.rowBytes, packed.data(), frame.rowBytes);
        }
    }
}

void TestSignalSource::fillTone(CardFrame& frame, uint64_t tick) const
{
    const auto& table = toneTable();
    // The tone's phase comes from the sample position in the stream, not from the start of the
    // frame, so it runs on without a click even where frames hold differing numbers of samples or
    // do not end on a full period.
    const int64_t first = audioSamplesBefore(frame.format.rate, tick);
    const uint32_t samples = audioSamplesForFrame(frame.format.rate, tick);
    frame.audio.resize(static_cast<size_t>(samples) * frame.audioChannels);
    auto* out = frame.audio.data();
    for (uint32_t s = 0; s < samples; ++s) {
        const int32_t value = table[static_cast<size_t>((first + s) % kTonePeriod)];
        // Samples are interleaved, with the same value on each channel; with zero channels the
        // buffer stays empty.
        for (uint32_t c = 0; c < frame.audioChannels; ++c)
            *out++ = value;
    }
}

CardFramePtr TestSignalSource::render(const FrameRequest& request)
{
    const auto& picture = bars(request.format, request.layout);
    auto frame = frames_.make(picture.size());
    std::copy(picture.begin(), picture.end(), frame->video.begin());
    frame->format = request.format;
    frame->layout = request.layout;
    frame->rowBytes = rowBytes(request.layout, request.format.width);
    frame->sourceFrame = request.tick;
    // Must come after the format, layout and rowBytes are set, since the stamp reads them to place
    // and pack its rows.
    stampCounter(*frame, request.tick);
    // Copied after the stamp, so both eyes show the same frame number.
    if (request.stereo)
        frame->rightVideo = frame->video;
    frame->audioChannels = request.audioChannels;
    fillTone(*frame, request.tick);

    // The generator runs whether or not anything reads the input: a new stream picks up its
    // timecode where the board's signal is, not at the start value.
    frame->timecode = runningTimecode(startTimecode_, request.format.rate, request.signalTick);
    return frame;
}

} // namespace vcard
