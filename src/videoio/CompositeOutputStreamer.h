#pragma once
// The output of a soft-routed destination: it stands for one channel's output and forwards
// everything to the attached streamers of the channels currently routed to it. The routing
// engine maps it (the selection calls) while the outputs are stopped.
//
// The mutex guards only the composite's own lists: the streamers to call are picked under it and
// called without it, because a call may come back into the composite (a streamer's stop waits
// for its frame-sync thread, whose answer sends the next frame here). A device frame goes back
// to the streamer that lent it, whatever the routing has changed since.

#include "videoio/TessarayOutputStreamer.h"

#include <mutex>
#include <unordered_map>
#include <vector>

class CompositeOutputStreamer final : public TessarayOutputStreamer {
public:
    // Mapped, with `firstCurrentId` as the one current id (devices pass their own index twice).
    CompositeOutputStreamer(uint64_t index, uint64_t firstCurrentId);

    // False for null or an already attached streamer.
    bool attach(TessarayOutputStreamer* streamer);
    // False for null or a streamer that is not attached. Calls to the streamer go out without the
    // mutex, so detach it only when none can be under way (its outputs stopped).
    bool detach(TessarayOutputStreamer* streamer);
    // When mapped, the streamer for position i of the current ids; else null.
    TessarayOutputStreamer* streamerAt(size_t i) const;
    size_t streamerCount();

    // The selection.
    uint64_t currentId() const; // all bits set when not mapped
    bool isCurrent(uint64_t id) const;
    void addCurrent(uint64_t id);
    // Emptying the current ids unmaps the composite.
    void removeCurrent(uint64_t id);
    // False empties the current ids; true needs at least one (refused with a log line otherwise).
    void setMapped(bool mapped);
    bool isMapped() const;
    size_t currentCount() const;

    // Forwarded to every current streamer in turn; the first nonzero result ends the loop.
    // -1 when not mapped.
    int32_t open(const TessarayOutputStreamerSettings& settings, TessarayOutputStreamerCallback* callback) override;
    int32_t close() override;
    int32_t sendFrame(std::shared_ptr<TessarayFrame> frame) override;
    int32_t flush() override;
    int32_t run() override;
    int32_t stop() override;
    // Forwarded to the first current streamer.
    bool isRunning() override;
    // Any current streamer tells its owner of its aired frames, the owner being this one's.
    bool tellsAiredFrames() const override;
    TessarayVideoFrameBuffer* allocVideoFrame() override;
    // To the streamer that lent the frame.
    void freeVideoFrame(TessarayVideoFrameBuffer* frame) override;
    const TessarayOutputStreamerSettings* getSettings() override;
    uint64_t getDeviceIndex() override;
    uint64_t getChannelIndex() override;
    void setRoutingId(int32_t id) override;
    int32_t routingId() const override;
    void setRoutable(bool routable) override;
    bool isRoutable() const override;

private:
    // Callers hold the mutex.
    TessarayOutputStreamer* findStreamer(size_t i) const;
    bool holdsCurrent(uint64_t id) const;
    // Calls each current streamer, without the mutex, until one gives a nonzero result.
    template <typename Call>
    int32_t forEachCurrent(Call call);

    mutable std::mutex m_mutex;
    bool m_mapped = true;
    uint64_t m_index;
    std::vector<uint64_t> m_currents;
    std::vector<TessarayOutputStreamer*> m_streamers;
    std::unordered_map<TessarayVideoFrameBuffer*, TessarayOutputStreamer*> m_lenders; // of the frames out
};
