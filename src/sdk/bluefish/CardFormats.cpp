/*
 * Translates between frames of the virtual wire and the bytes a card buffer holds. cardPicture
 * turns a frame into a card picture, by plain copy where the layouts agree and otherwise line by
 * line through a planar 10-bit line, which is then packed or handed to convertRow for RGB and raw
 * formats. frameOfPicture goes the other way for the 4:2:2 formats and gives black for the rest.
 * hancOfFrame and frameFromHanc do the same for audio and timecode, with rp188Word and
 * timecodeOfWord as the matching pair for the timecode word. The functions keep no state between
 * calls.
 */
#include "sdk/bluefish/CardFormats.h"

#include "sdk/bluefish/BlueHanc.h"
#include "sdk/vcard/PicturePacker.h"

#include <algorithm>
#include <cstring>

namespace bluefish {

namespace {

// The shifts fix the byte order, so the result does not depend on the host's own.
void putLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint16_t clamp10(int v)
{
    return static_cast<uint16_t>(std::clamp(v, 0, 1023));
}

// Studio-range 10-bit RGB of one pixel of 10-bit 4:2:2 (BT.709), in 1/4096 steps.
void rgbOf(const vcard::PlanarLine& line, int x, uint16_t& r, uint16_t& g, uint16_t& b)
{
    const int y = line.y[static_cast<size_t>(x)];
    // Two neighbouring pixels share one chroma pair: pixels 6 and 7 both use entry 3. Subtracting
    // 512 centres chroma on zero.
    const int cb = line.cb[static_cast<size_t>(x / 2)] - 512;
    const int cr = line.cr[static_cast<size_t>(x / 2)] - 512;
    // The sums run in int and may leave the 10-bit range. With y 940 and a centred cr of 100, red
    // is 940 + 157 = 1097, which clamp10 turns into 1023 instead of letting it spill into a
    // neighbouring field.
    r = clamp10(y + (6450 * cr) / 4096);
    g = clamp10(y - (767 * cb + 1917 * cr) / 4096);
    b = clamp10(y + (7601 * cb) / 4096);
}

// Writes `bits` bits of v at bit position `at` of a little-endian bit string.
void putBits(uint8_t* row, size_t at, uint32_t v, int bits)
{
    // Bits are ORed in, so the target bits must be zero beforehand; cardPicture supplies a zeroed
    // buffer. A field may straddle bytes: 12 bits at position 36 fill the top half of byte 4 and
    // the whole of byte 5.
    for (int i = 0; i < bits; ++i, ++at) {
        if (v & (1u << i))
            row[at / 8] = static_cast<uint8_t>(row[at / 8] | (1u << (at % 8)));
    }
}

void convertRow(uint32_t memoryFormat, const vcard::PlanarLine& line, uint8_t* out)
{
    const int width = line.width();
    for (int x = 0; x < width; ++x) {
        uint16_t r = 0;
        uint16_t g = 0;
        uint16_t b = 0;
        switch (memoryFormat) {
        case bmfRgb10:
            // One little-endian word a pixel: red in bits 22-31, green 12-21, blue 2-11.
            rgbOf(line, x, r, g, b);
            putLe32(out + 4 * x, static_cast<uint32_t>(r) << 22 | static_cast<uint32_t>(g) << 12 | static_cast<uint32_t>(b) << 2);
            break;
        case bmfRgb12:
            rgbOf(line, x, r, g, b);
            // A pixel takes 36 bits, so pixel 1 starts in the middle of byte 4. The shift by 2
            // scales 10 bits to 12: 1023 becomes 4092.
            putBits(out, static_cast<size_t>(x) * 36, static_cast<uint32_t>(r) << 2, 12);
            putBits(out, static_cast<size_t>(x) * 36 + 12, static_cast<uint32_t>(g) << 2, 12);
            putBits(out, static_cast<size_t>(x) * 36 + 24, static_cast<uint32_t>(b) << 2, 12);
            break;
        case bmfArriRaw: {
            // Luma and the pixel's chroma (blue on even pixels, red on odd), 12 bits each.
            const uint16_t c = x % 2 ? line.cr[static_cast<size_t>(x / 2)] : line.cb[static_cast<size_t>(x / 2)];
            putBits(out, static_cast<size_t>(x) * 24, static_cast<uint32_t>(line.y[static_cast<size_t>(x)]) << 2, 12);
            putBits(out, static_cast<size_t>(x) * 24 + 12, static_cast<uint32_t>(c) << 2, 12);
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

uint32_t modeOfFormat(const vcard::VideoFormat& format)
{
    // The lowest mode number with an equal format wins. A mode without a format yields an empty
    // optional, which equals no format.
    for (uint32_t mode = 0; mode < kBlueModeCount; ++mode) {
        if (formatOfMode(mode) == format)
            return mode;
    }
    return kBlueInvalidMode;
}

std::optional<vcard::VideoFormat> formatOfMode(uint32_t mode)
{
    vcard::VideoFormat f;
    if (!BlueVelvetModeFormat(mode, f.width, f.height, f.rate.num, f.rate.den, f.interlaced, f.psf))
        return std::nullopt;
    return f;
}

vcard::PixelLayout layoutFor(uint32_t memoryFormat)
{
    // RGB and raw formats also ask for 10-bit frames, because convertRow builds them from 10-bit
    // samples.
    return memoryFormat == bmfYuv422_8 || memoryFormat == bmfYuv422_8Alt ? vcard::PixelLayout::Uyvy8 : vcard::PixelLayout::V210;
}

std::vector<uint8_t> cardPicture(const vcard::CardFrame& frame, uint32_t memoryFormat)
{
    const auto width = frame.format.width;
    const auto height = frame.format.height;
    const uint32_t lineBytes = [&]() -> uint32_t {
        switch (memoryFormat) {
        case bmfYuv422_8:
        case bmfYuv422_8Alt:
            return vcard::rowBytes(vcard::PixelLayout::Uyvy8, width);
        case bmfV210:
            return vcard::rowBytes(vcard::PixelLayout::V210, width);
        case bmfRgb10:
            return static_cast<uint32_t>(width) * 4;
        case bmfRgb12:
            // Eight pixels of 36 bits fill 36 bytes, so the width is rounded up to whole groups of
            // eight: 1920 pixels make 240 groups, or 8640 bytes.
            return (static_cast<uint32_t>(width) + 7) / 8 * 36;
        case bmfArriRaw:
            return static_cast<uint32_t>(width) * 3;
        default:
            return 0;
        }
    }();
    // Zero-filled, which putBits relies on, and which is what the caller gets when the frame holds
    // fewer bytes than its rows need.
    std::vector<uint8_t> picture(static_cast<size_t>(lineBytes) * static_cast<size_t>(height));
    if (picture.empty() || frame.video.size() < static_cast<size_t>(frame.rowBytes) * static_cast<size_t>(height))
        return picture;
    const bool yuv = memoryFormat == bmfV210 || layoutFor(memoryFormat) == vcard::PixelLayout::Uyvy8;
    // One copy needs equal line lengths as well as equal layouts; otherwise the rows would drift
    // apart, so such frames are repacked line by line.
    if (yuv && layoutFor(memoryFormat) == frame.layout && lineBytes == frame.rowBytes) {
        std::memcpy(picture.data(), frame.video.data(), picture.size());
        return picture;
    }
    vcard::PlanarLine line(width);
    for (int row = 0; row < height; ++row) {
        vcard::unpackLine(frame.layout, frame.video.data() + static_cast<size_t>(row) * frame.rowBytes, line);
        uint8_t* out = picture.data() + static_cast<size_t>(row) * lineBytes;
        if (yuv)
            vcard::packLine(layoutFor(memoryFormat), line, out);
        else
            convertRow(memoryFormat, line, out);
    }
    return picture;
}

bool carriedOnTheWire(uint32_t memoryFormat)
{
    return memoryFormat == bmfYuv422_8 || memoryFormat == bmfYuv422_8Alt || memoryFormat == bmfV210;
}

vcard::CardFramePtr frameOfPicture(const std::vector<uint8_t>& picture, const vcard::VideoFormat& format,
                                   uint32_t memoryFormat)
{
    const bool carried = carriedOnTheWire(memoryFormat);
    auto frame = vcard::makeBlackFrame(format, carried ? layoutFor(memoryFormat) : vcard::PixelLayout::Uyvy8, 0, 0);
    // A longer picture is accepted and its tail ignored; a shorter one is not copied in part.
    if (carried && picture.size() >= frame->video.size())
        std::memcpy(frame->video.data(), picture.data(), frame->video.size());
    return frame;
}

// Packs the time as decimal digits, with units and tens in separate bytes. 10:11:12:13 without
// drop frame or user bits gives 0x0100010101020103: frame units 3 in the lowest byte, frame tens 1
// in the next.
uint64_t rp188Word(const vcard::CardTimecode& tc)
{
    auto digit = [](uint64_t v, int shift) { return v << shift; };
    uint64_t word = digit(tc.frames % 10, 0) | digit((tc.frames / 10) & 3, 8) | digit(tc.dropFrame ? 1 : 0, 10)
        | digit(tc.seconds % 10, 16) | digit((tc.seconds / 10) & 7, 24) | digit(tc.minutes % 10, 32)
        | digit((tc.minutes / 10) & 7, 40) | digit(tc.hours % 10, 48) | digit((tc.hours / 10) & 3, 56);
    // User-bit group k (bits 4k .. 4k+3 of the user bits) sits at bits 4 + 8k of the word.
    for (int k = 0; k < 8; ++k)
        word |= static_cast<uint64_t>((tc.userBits >> (4 * k)) & 0xF) << (4 + 8 * k);
    return word;
}

// Reverses rp188Word: units 3 at bit 0 and tens 1 at bit 8 make frame 13.
vcard::CardTimecode timecodeOfWord(uint64_t word)
{
    auto bits = [&](int shift, uint64_t mask) { return static_cast<uint8_t>((word >> shift) & mask); };
    vcard::CardTimecode tc;
    tc.frames = static_cast<uint8_t>(bits(0, 0xF) + 10 * bits(8, 3));
    tc.dropFrame = bits(10, 1) != 0;
    tc.seconds = static_cast<uint8_t>(bits(16, 0xF) + 10 * bits(24, 7));
    tc.minutes = static_cast<uint8_t>(bits(32, 0xF) + 10 * bits(40, 7));
    tc.hours = static_cast<uint8_t>(bits(48, 0xF) + 10 * bits(56, 3));
    for (int k = 0; k < 8; ++k)
        tc.userBits |= static_cast<uint32_t>((word >> (4 + 8 * k)) & 0xF) << (4 * k);
    return tc;
}

std::vector<uint8_t> hancOfFrame(const vcard::CardFrame& frame)
{
    std::vector<uint8_t> hanc(kBlueHancBufferBytes);
    HancStreamRecord record;
    record.hancBuffer = reinterpret_cast<uint32_t*>(hanc.data());
    // A missing timecode is written as its own marker, which frameFromHanc checks before it sets
    // one.
    const uint64_t word = frame.timecode ? rp188Word(*frame.timecode) : kHancNoTimecode;
    record.timeCode = word;
    record.rp188LtcTimeCode = word;
    record.sdVitcTimeCode = kHancNoTimecode;
    record.ltcTimeCode = kHancNoTimecode;
    const uint32_t channels = std::min(frame.audioChannels, kHancMaxChannels);
    const uint32_t samples = std::min(frame.audioSampleFrames(), kHancMaxSamples);
    // The wire's 32-bit samples carry 24 significant bits at the top.
    std::vector<uint8_t> pcm(static_cast<size_t>(channels) * samples * 3);
    for (uint32_t s = 0; s < samples; ++s) {
        for (uint32_t c = 0; c < channels; ++c) {
            // The source stride is the frame's full channel count while the destination uses the
            // capped one, so surplus channels are skipped without shifting the rest.
            const auto v = static_cast<uint32_t>(frame.audio[static_cast<size_t>(s) * frame.audioChannels + c]);
            uint8_t* p = pcm.data() + (static_cast<size_t>(s) * channels + c) * 3;
            // Low byte first, with the bottom 8 bits dropped: 0x12345600 is stored as 56 34 12.
            p[0] = static_cast<uint8_t>(v >> 8);
            p[1] = static_cast<uint8_t>(v >> 16);
            p[2] = static_cast<uint8_t>(v >> 24);
        }
    }
    uint32_t flags = 0;
    // Each further group of four that is begun adds a flag: 6 channels add 0x8, 16 channels add
    // 0x8, 0x10 and 0x20. Without channels audio stays disabled.
    if (channels)
        flags = kHancAudioEnable | kHancAudioGroup1 | (channels > 4 ? 0x8 : 0) | (channels > 8 ? 0x10 : 0) | (channels > 12 ? 0x20 : 0);
    encode_hanc_frame_ex(0, &record, pcm.data(), channels, samples, kHancSample24, flags);
    return hanc;
}

void frameFromHanc(const std::vector<uint8_t>& hanc, vcard::CardFrame& frame)
{
    const auto view = parseHanc(hanc.data(), hanc.size());
    // Data that does not parse leaves the frame's audio and timecode as they were.
    if (!view)
        return;
    // Without a timecode word the frame keeps the timecode it had, while its audio is still
    // replaced below.
    if (view->timecodes[0] != kHancNoTimecode)
        frame.timecode = timecodeOfWord(view->timecodes[0]);
    frame.audioChannels = view->channels;
    frame.audio.resize(static_cast<size_t>(view->channels) * view->samples);
    for (size_t i = 0; i < frame.audio.size(); ++i) {
        const uint8_t* p = view->pcm + i * 3;
        // Puts the three bytes back at the top of the sample: 56 34 12 becomes 0x12345600.
        frame.audio[i] = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16
                                              | static_cast<uint32_t>(p[2]) << 24);
    }
}

} // namespace bluefish
