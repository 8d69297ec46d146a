#include "PlaybackPacing.h"

#include "output/TessarayOutputMgr.h"
#include "playback/TessarayPlaybackMgr.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/playback/PlaybackManager.h"

#include <atomic>
#include <cstdint>
#include <memory>

std::function<bool()> pacedToThePlayback(ChannelUIManager& channel)
{
    TessarayPlaybackMgr& engine = channel.playback()->engine();
    TessarayOutputMgr* output = channel.outputManager();
    auto syncs = std::make_shared<std::atomic<uint64_t>>(0);
    // Only the ticks of the engine's output count: the record side's picture through the same
    // output came before.
    QObject::connect(
            output, &TessarayOutputMgr::outputFrameSync, output,
            [syncs, output, &engine] {
                if (engine.isLoaded() && output->isOpen())
                    ++*syncs;
            },
            Qt::DirectConnection);
    return [&engine, syncs] { return !engine.isLoaded() || engine.ticksProcessed() + engine.ticksDropped() >= syncs->load(); };
}
