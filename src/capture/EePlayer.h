#pragma once
// The capture manager's own output-manager face: a playback engine can be given it as its
// output, and the frames it plays come back into the channel, where they become the playback
// (PB) preview picture and the file side of an insert edit. The frames wait in a queue until
// the channel's frame path takes them, one per input frame. Player calls arrive on the player's
// threads; the player lock is held only to append, take or clear.

#include "output/TessarayOutputMgr.h"

#include "base/TessarayCritSec.h"

#include <deque>
#include <memory>

namespace Capture {

class MgrImpl;

class EePlayer final : public TessarayOutputMgr {
public:
    explicit EePlayer(MgrImpl& manager) : m_manager(manager) {}

    // The handle is always 1.
    TessarayResult open(const TessarayOutputStreamerSettings& settings, const TessarayOverlaySwitches& switches,
                        TessarayOutputStreamerCallback* source, TessarayPlayerHandle& handle,
                        bool previewOnly) override;
    // Empties the played-frame queue.
    void close(TessarayPlayerHandle handle, bool release) override;
    bool isOpen() const override;
    // Queues a copy of the frame whose input timecode (source 1) is the played position.
    TessarayResult pushFrame(TessarayPlayerHandle handle, const TessarayFrame& frame) override;
    // The PB playthrough settings, which reach the channel's output while in PB mode.
    void setAudioMonitorEnabled(TessarayPlayerHandle handle, bool enabled) override;
    void setAudioMonitorPair(TessarayPlayerHandle handle, TessarayChannelPair pair) override;
    void flush(TessarayPlayerHandle handle) override;

    // The oldest played frame, removed; null when none waits.
    std::shared_ptr<TessarayFrame> takePlayedFrame();
    // With the player lock: clocks the player once per input frame and takes its oldest frame.
    std::shared_ptr<TessarayFrame> syncAndTake();

private:
    MgrImpl& m_manager;
    mutable TessarayCritSec m_lock;
    bool m_open = false;
    TessarayOutputStreamerCallback* m_source = nullptr;
    std::deque<std::shared_ptr<TessarayFrame>> m_played;
};

} // namespace Capture
