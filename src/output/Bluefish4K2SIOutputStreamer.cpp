/*
 * Drives a card that splits the 4K picture itself, replacing the quadrant output's card check,
 * channel set-up and picture transfer with its own. The geometry check, centring and choice of
 * picture still come from the quadrant class, which ends in the writePicture override here. Since
 * the right halves are not re-grouped, a 4096-wide v210 picture is sent from its own buffer when
 * it is large enough.
 */
#include "output/Bluefish4K2SIOutputStreamer.h"

#include "base/TessarayDbg.h"
#include "sdk/bluefish/BlueTypes.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr uint32_t kTwoSampleInterleaveCardType = 35;
constexpr uint32_t kOutputValue = 200;
// Card properties of the two-sample-interleave set-up the card library names by number only.
constexpr int32_t kPropOutputChannelMask = 113, kPropProperty10 = 10, kPropProperty128 = 128;

bool isOneOf(uint32_t mode, std::initializer_list<uint32_t> modes)
{
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

} // namespace

// Looks the mode up in fixed lists: mode 10 gives 1600, mode 27 gives 801. A mode in none of the
// lists gets 1920, so a mode with another count must be added to a list.
uint32_t bluefishNominalSamples(uint32_t videoMode)
{
    if (isOneOf(videoMode, {4, 6, 17, 19, 21}))
        return 2002;
    if (isOneOf(videoMode, {5, 7, 18, 20, 22}))
        return 2000;
    if (isOneOf(videoMode, {1, 9, 12, 24, 30, 34, 37}))
        return 1602;
    if (isOneOf(videoMode, {10, 13, 25, 31, 35, 38}))
        return 1600;
    if (isOneOf(videoMode, {16, 26, 39}))
        return 960;
    if (isOneOf(videoMode, {2, 27, 40}))
        return 801;
    if (isOneOf(videoMode, {3, 28, 41}))
        return 800;
    return 1920;
}

// Both entries name the same card and differ in their third and fourth values. Two entries are
// what requiredChannels asks for, so the count check in open passes.
Bluefish4K2SIOutputStreamer::Bluefish4K2SIOutputStreamer(uint64_t deviceIndex, uint64_t channelIndex, int32_t cardId,
                                                         int32_t vendor, int32_t model,
                                                         std::shared_ptr<TessarayAllocator> videoAllocator,
                                                         std::shared_ptr<TessarayAllocator> audioAllocator)
    : Bluefish4KOutputStreamer(deviceIndex, channelIndex, vendor, model,
                               {{cardId, 0, 9, 15, 0}, {cardId, 0, 10, 16, 0}}, std::move(videoAllocator),
                               std::move(audioAllocator))
{
}

// The card must have the expected type and one of two firmware variants, and at least one of the
// low four bits of its channel mask must be set.
bool Bluefish4K2SIOutputStreamer::acceptsCard(uint32_t cardType)
{
    const uint32_t variant = queryCardProperty(0, bpFirmwareVariant);
    if (cardType != kTwoSampleInterleaveCardType || (variant != 14 && variant != 23)) {
        TSY_LOG("%s: Card doesn't support 4K two sample interleave", logPrefix().c_str());
        return false;
    }
    if ((queryCardProperty(0, kPropOutputChannelMask) & 0xF) == 0) {
        TSY_LOG("%s: Card does not support output channels", logPrefix().c_str());
        return false;
    }
    return true;
}

bool Bluefish4K2SIOutputStreamer::configureChannel(size_t channel)
{
    const auto output = uint32_t(channels()[channel].outputChannel);
    if (const int err = setCardProperty(channel, bpDefaultOutputChannel, output); err != 0) {
        TSY_LOG("%s: Failed to set default output channel to %u, err=%d", logPrefix().c_str(), output, err);
        return false;
    }
    // Playback is stopped before the mode is set, and the mode is then read back, because a card
    // that is still running may not take it. Mode 44 is refused even if it reads back as set.
    stopPlayback(channel);
    setCardProperty(channel, bpOutputVideoMode, videoMode());
    if (queryCardProperty(channel, bpOutputVideoMode) != videoMode() || videoMode() == 44) {
        TSY_LOG("%s: Can't set video mode on output %u; FIFO running already?", logPrefix().c_str(), output);
        return false;
    }
    setCardProperty(channel, bpOutputUpdateFormat, updateFormat());
    setCardProperty(channel, bpOutputMemoryFormat, memoryFormat());
    setCardProperty(channel, kPropProperty10, 0);
    setCardProperty(channel, bpOutputVideoEngine, videoEngine());
    setCardProperty(channel, bpOutputBlackGenerator, 0);
    // The shift binds before the OR: 200 goes in the upper 16 bits and 3 in the lower, giving
    // 0x00C80003.
    setCardProperty(channel, bpOutputProperty112, kOutputValue << 16 | 3);
    setCardProperty(channel, kPropProperty128, 1);
    return true;
}

bool Bluefish4K2SIOutputStreamer::configureAudio()
{
    setCardProperty(0, bpOutputEmbeddedAudio, embeddedAudioFlags());
    return true;
}

// The proposed count is ignored, so the count stays the same from frame to frame within a mode.
uint32_t Bluefish4K2SIOutputStreamer::hancSampleCount(uint32_t) const
{
    return bluefishNominalSamples(videoMode());
}

// One transfer covers all four quadrants' bytes, so the picture must hold at least frameBytes4K()
// bytes.
void Bluefish4K2SIOutputStreamer::writePicture(const uint8_t* picture)
{
    writeChannel(0, picture, frameBytes4K());
}
