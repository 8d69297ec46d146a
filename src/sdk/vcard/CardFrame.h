#pragma once
// One frame on the virtual wire: the picture in card memory layout, the audio that
// belongs to it, its RP188 timecode and whether a signal carried it. Sources fill a new
// frame per tick and hand it over whole; the maker facades wrap or copy it.

#include "sdk/vcard/CardTimecode.h"
#include "sdk/vcard/VideoFormat.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vcard {

// FrameRecycler::makeLike copies every field but the picture: a new field is copied there too.
struct CardFrame {
    VideoFormat format;
    PixelLayout layout = PixelLayout::Uyvy8;
    uint32_t rowBytes = 0;
    std::vector<uint8_t> video;      // rowBytes x format.height
    std::vector<uint8_t> rightVideo; // the right eye of a stereo signal, else empty
    // Vertical ancillary lines from line 1 on, in the frame's layout (empty when none).
    std::vector<uint8_t> vanc;
    // Interleaved 48 kHz PCM, 32-bit with the sample in the most significant bits.
    uint32_t audioChannels = 0;
    std::vector<int32_t> audio;
    std::optional<CardTimecode> timecode;
    bool signalPresent = true;
    uint64_t sourceFrame = 0; // the source's own running frame number (the counter in the bars)

    uint32_t audioSampleFrames() const { return audioChannels ? static_cast<uint32_t>(audio.size() / audioChannels) : 0; }
};

using CardFramePtr = std::shared_ptr<CardFrame>;

// A frame of the format and layout with a black picture and `samples` silent sample frames.
CardFramePtr makeBlackFrame(const VideoFormat& format, PixelLayout layout, uint32_t audioChannels, uint32_t samples);

} // namespace vcard
