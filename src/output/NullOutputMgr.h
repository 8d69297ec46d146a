#pragma once
// The output manager of a channel without an output: it opens one player at a time, takes the
// frames played into it and drops them, counting them. Its settings calls are kept for the
// questions of tests. Any thread may call it.

#include "output/TessarayOutputMgr.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class NullOutputMgr final : public TessarayOutputMgr {
public:
    explicit NullOutputMgr(uint32_t index) : m_index(index) {}

    TessarayResult open(const TessarayOutputStreamerSettings& settings, const TessarayOverlaySwitches& switches,
                        TessarayOutputStreamerCallback* source, TessarayPlayerHandle& handle,
                        bool previewOnly) override;
    void close(TessarayPlayerHandle handle, bool release) override;
    bool isOpen() const override;
    TessarayResult pushFrame(TessarayPlayerHandle handle, const TessarayFrame& frame) override;
    void setAudioMonitorEnabled(TessarayPlayerHandle handle, bool enabled) override;
    void setAudioMonitorPair(TessarayPlayerHandle handle, TessarayChannelPair pair) override;
    void setCharacterOverlayEnabled(TessarayPlayerHandle handle, bool enabled) override;
    bool isCharacterOverlayEnabled() const override;

    // What the open player was given; the values of the last open when none is open.
    TessarayOutputStreamerSettings settings() const;
    bool previewOnly() const;
    // Whether the last close of the open player asked for the output to be let go.
    bool lastCloseReleased() const;
    uint64_t framesDropped() const { return m_frames.load(); }
    bool audioMonitorEnabled() const;
    TessarayChannelPair audioMonitorPair() const;

private:
    bool isCurrent(TessarayPlayerHandle handle) const { return handle != 0 && handle == m_handle; }

    const uint32_t m_index;
    mutable std::mutex m_lock;
    TessarayPlayerHandle m_handle = 0; // 0 while closed
    TessarayPlayerHandle m_lastHandle = 0;
    TessarayOutputStreamerSettings m_settings;
    bool m_previewOnly = false;
    bool m_lastCloseReleased = false;
    bool m_audioMonitor = false;
    TessarayChannelPair m_pair;
    bool m_characterOutput = false;
    std::atomic<uint64_t> m_frames{0};
};
