#include "PlaybackPacing.h"

#include "playback/TessarayPlaybackMgr.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/playback/PlaybackManager.h"

std::function<bool()> pacedToThePlayback(ChannelUIManager& channel)
{
    TessarayPlaybackMgr& engine = channel.playback()->engine();
    // The engine's own count of the ticks that reached it: a count of the output's ticks taken
    // beside it could take one the engine never saw (the output opening or closing in between)
    // and wait for it for ever.
    return [&engine] {
        return !engine.isLoaded() || engine.ticksProcessed() + engine.ticksDropped() >= engine.ticksReceived();
    };
}
