/*
 * Carries out both gang keys in two passes: it first asks whether every channel is ganged, then
 * moves all channels the same way on that answer. The staggering flag lives in the record gang, so
 * it is shared by all channels and also tells the step key where in its cycle it stands.
 */
#include "qtui/ui/channel/GangKeys.h"

#include "qtui/ui/channel/CaptureGang.h"
#include "qtui/ui/channel/ChannelGang.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/channel/PlaybackGang.h"
#include "qtui/ui/record/CaptureManager.h"

#include <algorithm>

namespace {

// True for an empty list too; the keys then find no channel to move.
bool allGanged(const std::vector<ChannelUIManager*>& channels, const CaptureGang& capture,
               const PlaybackGang& playback)
{
    return std::all_of(channels.begin(), channels.end(),
                       [&](ChannelUIManager* channel) { return inItsGang(channel, capture, playback); });
}

// Every channel joins its gang, or leaves it when `leave`; `unstaggerAll` turns the record
// gang's staggering off for every channel, not only for those showing their input.
void joinOrLeave(const std::vector<ChannelUIManager*>& channels, CaptureGang& capture, PlaybackGang& playback,
                 bool leave, bool unstaggerAll)
{
    for (ChannelUIManager* channel : channels) {
        if (unstaggerAll || showsInput(*channel))
            capture.setStaggered(false);
        const CaptureManager* recorder = channel->captureManager();
        joinOrLeaveItsGang(channel, capture, playback, leave, recorder && recorder->isSeekInFileMode());
    }
}

} // namespace

void toggleAllGanged(const std::vector<ChannelUIManager*>& channels, CaptureGang& capture, PlaybackGang& playback)
{
    joinOrLeave(channels, capture, playback, allGanged(channels, capture, playback), false);
}

void stepGangMode(const std::vector<ChannelUIManager*>& channels, CaptureGang& capture, PlaybackGang& playback)
{
    // Read before anything changes, since the moves below alter the answer.
    const bool ganged = allGanged(channels, capture, playback);
    const bool someShowInput = std::any_of(channels.begin(), channels.end(),
                                           [](ChannelUIManager* channel) { return showsInput(*channel); });
    // Without a channel showing its input the staggered step is skipped, and ganged goes straight
    // to off. When staggering is already on, the press falls through and everyone leaves.
    if (ganged && !capture.staggered() && someShowInput) {
        capture.setStaggered(true);
        return;
    }
    joinOrLeave(channels, capture, playback, ganged, true);
}
