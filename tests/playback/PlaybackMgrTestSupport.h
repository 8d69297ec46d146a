#pragma once
// What the playback manager tests share: an output manager that keeps what is pushed into it
// and whose clock the test drives, and a rig of a manager over a playlist of in-memory clips
// (frames say their own number) that ticks once a call, each tick only when the frame due is
// ready, so that a repeated frame can only come from the manager.

#include "PlaybackTestSupport.h"

#include "base/TSYThreadPoolImpl.h"
#include "output/TessarayOutputMgr.h"
#include "playback/TessarayPlaybackMgr.h"
#include "playback/TessaraySinglePlaybackClip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <condition_variable>

// One pushed frame as the output saw it.
struct PushedFrame {
    uint64_t id = 0;
    TessarayTimecode timecode;
    bool muted = false;
    bool traced = false;
    std::map<int32_t, std::string> texts;
    std::shared_ptr<TessarayFrameBuffer> picture;
    std::shared_ptr<TessarayAudioFrameBuffer> audio;
};

class ClockedOutputMgr final : public TessarayOutputMgr {
public:
    TessarayResult open(const TessarayOutputStreamerSettings& settings, const TessarayOverlaySwitches& switches,
                        TessarayOutputStreamerCallback* source, TessarayPlayerHandle& handle, bool) override
    {
        std::lock_guard hold(m_lock);
        if (m_handle != 0 || refuseOpen)
            return TSY_E_FAIL;
        m_handle = ++m_opens;
        m_settings = settings;
        m_switches = switches;
        m_source = source;
        handle = m_handle;
        return TSY_OK;
    }
    void close(TessarayPlayerHandle handle, bool) override
    {
        std::lock_guard hold(m_lock);
        if (handle == m_handle)
            m_handle = 0;
    }
    bool isOpen() const override
    {
        std::lock_guard hold(m_lock);
        return m_handle != 0;
    }
    std::string refusal(const TessarayOutputStreamerSettings&) const override
    {
        std::lock_guard hold(m_lock);
        return refusalText;
    }
    void setAudioMonitorEnabled(TessarayPlayerHandle, bool enabled) override { audioMonitor = enabled; }
    void setAudioMonitorPair(TessarayPlayerHandle, TessarayChannelPair) override {}
    void setCharacterOverlayEnabled(TessarayPlayerHandle, bool enabled) override { characterOverlay = enabled; }
    TessarayResult pushFrame(TessarayPlayerHandle handle, const TessarayFrame& frame) override
    {
        {
            std::unique_lock gate(m_gateLock);
            ++m_pushesHeld;
            m_gateOpened.wait(gate, [this] { return !m_gateShut; });
            --m_pushesHeld;
        }
        std::lock_guard hold(m_lock);
        if (handle != m_handle || handle == 0)
            return TSY_E_FAIL;
        m_pushed.push_back({frame.frameId(), frame.getTimecode(), frame.audioMuted(), frame.traceTiming(),
                            frame.textLines(), frame.videoBuffer(), frame.audioBuffer()});
        return TSY_OK;
    }

    // While the gate is shut every push waits at it, as behind a slow output graph.
    void shutGate()
    {
        std::lock_guard gate(m_gateLock);
        m_gateShut = true;
    }
    void openGate()
    {
        std::lock_guard gate(m_gateLock);
        m_gateShut = false;
        m_gateOpened.notify_all();
    }
    int pushesHeld() const
    {
        std::lock_guard gate(m_gateLock);
        return m_pushesHeld;
    }

    // The clock of the open player (null when none is open).
    TessarayOutputStreamerCallback* source()
    {
        std::lock_guard hold(m_lock);
        return m_handle ? m_source : nullptr;
    }
    std::vector<PushedFrame> takePushed()
    {
        std::lock_guard hold(m_lock);
        std::vector<PushedFrame> taken;
        taken.swap(m_pushed);
        return taken;
    }
    TessarayOutputStreamerSettings settings() const
    {
        std::lock_guard hold(m_lock);
        return m_settings;
    }
    TessarayOverlaySwitches switches() const
    {
        std::lock_guard hold(m_lock);
        return m_switches;
    }
    int opens() const
    {
        std::lock_guard hold(m_lock);
        return int(m_opens);
    }

    std::atomic<bool> refuseOpen{false};
    std::string refusalText; // the refusal of every record; set before a load
    std::atomic<bool> audioMonitor{false};
    std::atomic<bool> characterOverlay{false};

private:
    mutable std::mutex m_gateLock;
    std::condition_variable m_gateOpened;
    bool m_gateShut = false;
    int m_pushesHeld = 0;
    mutable std::mutex m_lock;
    TessarayPlayerHandle m_handle = 0;
    TessarayPlayerHandle m_opens = 0;
    TessarayOutputStreamerSettings m_settings;
    TessarayOverlaySwitches m_switches;
    TessarayOutputStreamerCallback* m_source = nullptr;
    std::vector<PushedFrame> m_pushed;
};

// Waits until the frame the manager's next tick plays is ready: the current clip's next frame
// (or the cued clip's, once the current one ran dry; its whole play queue after a play request),
// or none can come.
inline void settlePlayback(TessarayPlaybackMgr& manager, TessarayPlaylist& playlist)
{
    EXPECT_TRUE(spinUntil([&] {
        if (!manager.isLoaded())
            return true;
        const auto current = playlist.getCurrentClip();
        if (!current || !current->isActive())
            return true;
        if (manager.getState() == TessarayPlaybackMgr::StatePlayReqPending)
            return current->isSchedPlayQueueReady();
        if (current->schedPlayQueueSize() > 0)
            return current->isNextFrameReady();
        const auto cued = playlist.getCuedClip();
        return !cued || cued->isNextFrameReady();
    }));
}

// A manager with a playlist of clips of the given lengths; clip k starts at timecode frame
// 1000 (k + 1) (25 fps, 00:00:40:00 for the first), so a frame number tells its clip.
class PlaybackRig {
public:
    // With audio sample frames, every frame brings the counting reader's audio.
    explicit PlaybackRig(const std::vector<uint32_t>& lengths, QObject* parent = nullptr, uint32_t audioSamples = 0)
        : manager(0, parent, pool)
    {
        for (size_t k = 0; k < lengths.size(); ++k) {
            readers.push_back(std::make_shared<CountingReader>(lengths[k], startOf(k)));
            readers.back()->audioSamples = audioSamples;
            auto clip =
                std::make_shared<TessaraySinglePlaybackClip>(nullptr, "D:\\clips\\clip" + std::to_string(k) + ".mov");
            EXPECT_TRUE(clip->open(-1, nullptr, readers.back()));
            playlist->appendClip(clip);
        }
        playlist->setFrameRate(2);
        playlist->resolution = 8;
        playlist->pixel_format = TsyPixelFormat::YUV10;
        playlist->use_clips_tc = true;
    }
    ~PlaybackRig() { unloadWhileTicking(); }

    static uint32_t startOf(size_t clip) { return uint32_t(1000 * (clip + 1)); }

    bool load(int32_t loadMode = 0, uint64_t startIndex = 0)
    {
        TessarayPlaybackMgr::LoadRequest request;
        request.playlist = playlist;
        request.outputMgr = &output;
        request.loadMode = loadMode;
        request.startIndex = startIndex;
        return manager.loadPlaylist(request);
    }

    // Unloads on a thread of its own while the output clock goes on ticking, as a card's would.
    void unloadWhileTicking()
    {
        std::atomic<bool> done{false};
        std::thread unloader([&] {
            manager.unload();
            done = true;
        });
        // One tick at a time, as a card's clock would give them.
        uint64_t next = manager.ticksProcessed();
        spinUntil([&] {
            TessarayOutputStreamerCallback* clock = output.source();
            if (clock && manager.ticksProcessed() >= next) {
                next = manager.ticksProcessed() + 1;
                clock->frameSync();
            }
            return done.load();
        });
        unloader.join();
    }

    void settle() { settlePlayback(manager, *playlist); }

    // One tick of the output clock, run to its end.
    void tickOnce()
    {
        settle();
        TessarayOutputStreamerCallback* clock = output.source();
        if (!clock)
            clock = &manager; // the outputs are stopped: the position timer's tick
        const uint64_t before = manager.ticksProcessed();
        clock->frameSync();
        ASSERT_TRUE(spinUntil([&] { return manager.ticksProcessed() > before; }));
    }

    // Ticks, and what the output got meanwhile: each frame as clip:offset ("P" and the
    // timecode for a frame without a clip frame number), repeats as "*n".
    std::string ticks(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            tickOnce();
        return describe(output.takePushed());
    }

    static std::string describe(const std::vector<PushedFrame>& frames)
    {
        std::vector<std::string> names;
        for (const PushedFrame& frame : frames) {
            const uint32_t number = uint32_t(frame.id);
            const size_t clip = size_t(frame.id >> 32);
            // Appended rather than added to the literal: g++ 12 at -O3 takes that for an overrun.
            std::string name = number < startOf(0) ? std::string("P") : std::to_string(clip) + ":";
            name += number < startOf(0) ? frame.timecode.toString() : std::to_string(number - startOf(clip));
            names.push_back(std::move(name));
        }
        std::ostringstream out;
        for (size_t i = 0; i < names.size();) {
            size_t run = 1;
            while (i + run < names.size() && names[i + run] == names[i])
                ++run;
            out << (out.tellp() > 0 ? " " : "") << names[i];
            if (run > 1)
                out << "*" << run;
            i += run;
        }
        return out.str();
    }

    TSYThreadPoolImpl pool{4};
    ClockedOutputMgr output;
    std::vector<std::shared_ptr<CountingReader>> readers;
    TessarayPlaylist::TPlaylist playlist = std::make_shared<TessarayPlaylist>();
    TessarayPlaybackMgr manager;
};
