/*
 * Chooses the gang by what the channel shows at the time of the call and passes the join or leave
 * on to it. chooseGang reduces the button's choice to the staggering switch and one call of
 * joinOrLeaveItsGang.
 */
#include "qtui/ui/channel/ChannelGang.h"

#include "qtui/ui/channel/CaptureGang.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/channel/PlaybackGang.h"
#include "qtui/ui/record/CaptureManager.h"

bool showsInput(const ChannelUIManager& channel) { return channel.state() == ChannelUIManager::CaptureState; }

bool inItsGang(ChannelUIManager* channel, const CaptureGang& capture, const PlaybackGang& playback)
{
    return showsInput(*channel) ? capture.containsChannel(channel) : playback.containsChannel(channel);
}

void joinOrLeaveItsGang(ChannelUIManager* channel, CaptureGang& capture, PlaybackGang& playback, bool leave,
                        bool withPlayGang)
{
    // Generic because the gangs are different types that share only the names of these two calls.
    const auto change = [&](auto& gang) {
        if (leave)
            gang.removeChannel(channel);
        else
            gang.addChannel(channel);
    };
    const bool recordSide = showsInput(*channel);
    if (recordSide)
        change(capture);
    if (!recordSide || withPlayGang)
        change(playback);
}

void chooseGang(ChannelUIManager* channel, bool ganged, bool staggered, CaptureGang& capture, PlaybackGang& playback)
{
    if (!channel)
        return;
    const bool recordSide = showsInput(*channel);
    // Staggering belongs to the whole gang, so a leaving channel does not change it for the
    // members that stay.
    if (recordSide && ganged)
        capture.setStaggered(staggered);
    const CaptureManager* recorder = channel->captureManager();
    joinOrLeaveItsGang(channel, capture, playback, !ganged,
                       recordSide && recorder && recorder->playbackInUse());
}
