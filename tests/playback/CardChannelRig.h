#pragma once
// A channel of the simulated DeckLink card for tests that play files end to end: the card's
// DeckLink output streamer, an output manager over it (the thread-based one unless asked for
// the filter-graph one) and a playback manager playing into that, ticked frame by frame by the
// card's manual clock, with every frame the card airs kept (its picture's MD5, and on request
// the picture itself, the timecode, the sound and the vertical ancillary lines).

#include "PlaybackMgrTestSupport.h"

#include "buffers/TessarayMediaAllocator.h"
#include "output/DeckLinkOutputMaker.h"
#include "output/TessarayOutputMgrImpl.h"
#include "output/TessarayOutputMgrImplOld.h"
#include "sdk/vcard/OutputSink.h"
#include "videoio/DeckLinkEndpointMakers.h"

#include "../sdk/decklink/TestRig.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace cardrig {

// The bytes of one 1080-line v210 picture (5120-byte rows).
constexpr size_t kV210Frame = 5120 * 1080;

inline std::string md5Of(const std::vector<uint8_t>& bytes)
{
    return QCryptographicHash::hash(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                            int(bytes.size())),
                                    QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

// What the card aired of one frame.
struct Aired {
    std::string md5;
    std::vector<uint8_t> video;
    std::optional<vcard::CardTimecode> timecode;
    uint32_t channels = 0;
    std::vector<int32_t> audio;
    std::vector<uint8_t> vanc; // the blanking lines from line 1 on, empty when the frame had none
};

// Keeps every aired frame, with its picture when the test asks for pictures.
class AiredFrames final : public vcard::OutputSink {
public:
    explicit AiredFrames(bool keepPictures) : m_keepPictures(keepPictures) {}
    void capture(const vcard::CardFramePtr& frame) override
    {
        Aired aired{md5Of(frame->video), {}, frame->timecode, frame->audioChannels, frame->audio, frame->vanc};
        if (m_keepPictures)
            aired.video = frame->video;
        std::lock_guard hold(m_lock);
        m_frames.push_back(std::move(aired));
    }
    std::vector<Aired> frames()
    {
        std::lock_guard hold(m_lock);
        return m_frames;
    }

private:
    const bool m_keepPictures;
    std::mutex m_lock;
    std::vector<Aired> m_frames;
};

// The output manager, counting the frames pushed into it.
class CountedOutput final : public TessarayOutputMgr {
public:
    explicit CountedOutput(TessarayOutputMgr& inner) : m_inner(inner) {}
    TessarayResult open(const TessarayOutputStreamerSettings& settings, const TessarayOverlaySwitches& switches,
                        TessarayOutputStreamerCallback* source, TessarayPlayerHandle& handle, bool previewOnly) override
    {
        return m_inner.open(settings, switches, source, handle, previewOnly);
    }
    void close(TessarayPlayerHandle handle, bool release) override { m_inner.close(handle, release); }
    bool isOpen() const override { return m_inner.isOpen(); }
    void setCharacterOverlayEnabled(TessarayPlayerHandle handle, bool on) override
    {
        m_inner.setCharacterOverlayEnabled(handle, on);
    }
    void setAudioMonitorEnabled(TessarayPlayerHandle handle, bool on) override
    {
        m_inner.setAudioMonitorEnabled(handle, on);
    }
    void setAudioMonitorPair(TessarayPlayerHandle handle, TessarayChannelPair pair) override
    {
        m_inner.setAudioMonitorPair(handle, pair);
    }
    TessarayResult pushFrame(TessarayPlayerHandle handle, const TessarayFrame& frame) override
    {
        ++pushes;
        return m_inner.pushFrame(handle, frame);
    }
    std::atomic<uint64_t> pushes{0};

private:
    TessarayOutputMgr& m_inner;
};

enum class OutputKind { ThreadBased, FilterGraph };

class CardChannel {
public:
    explicit CardChannel(bool keepPictures, OutputKind kind = OutputKind::ThreadBased)
        : m_rig(dltest::manualBoard(0, 1)), m_aired(std::make_shared<AiredFrames>(keepPictures))
    {
        m_rig.board().output(0).setSink(m_aired);
        registerDeckLinkOutputMaker();
        m_streamer = deckLinkOutputMaker()(dltest::firstDevice().get(), 0, 0,
                                           std::make_shared<TessarayMediaAllocator>(kV210Frame, 4096, 8));
        setDeckLinkOutputMaker(nullptr);
        EXPECT_TRUE(m_streamer);
        if (kind == OutputKind::ThreadBased) {
            auto threadBased =
                    std::make_unique<TessarayOutputMgrImplOld>(0, m_streamer.get(), nullptr, nullptr, m_pool);
            m_threadBased = threadBased.get();
            m_outputs = std::move(threadBased);
        } else {
            m_outputs = std::make_unique<TessarayOutputMgrImpl>(0, m_streamer.get(), nullptr, nullptr, nullptr);
            // The timecode sink is the last the graph hands a frame to, after the card.
            QObject::connect(m_outputs.get(), &TessarayOutputMgr::currentTimecodeChanged, [this] { ++m_delivered; });
        }
        m_counted = std::make_unique<CountedOutput>(*m_outputs);
        QObject::connect(m_outputs.get(), &TessarayOutputMgr::outputFrameSync, [this] { ++m_syncs; });
    }
    ~CardChannel()
    {
        // The unload waits for the clock, which the test drives.
        std::atomic<bool> done{false};
        std::thread unloader([&] {
            m_manager.unload();
            done = true;
        });
        spinUntil([&] {
            m_rig.board().advance(1);
            return done.load();
        });
        unloader.join();
    }

    bool load(TessarayPlaylist::TPlaylist playlist)
    {
        m_playlist = std::move(playlist);
        TessarayPlaybackMgr::LoadRequest request;
        request.playlist = m_playlist;
        request.outputMgr = m_counted.get();
        // The output thread starts the card once it has primed it; ticks before then find no
        // card running.
        return m_manager.loadPlaylist(request) && spinUntil([&] { return m_streamer->isRunning(); });
    }

    // One card frame, after the frame the manager plays next is ready; returns once the
    // manager's tick has run and the output manager has taken what it pushed. A card frame may
    // bring more than one tick (a late frame completes with the one on screen), and the manager
    // drops a tick that finds two still pending: a dropped tick has ended too.
    void tick()
    {
        settlePlayback(m_manager, *m_playlist);
        m_rig.board().advance(1);
        ASSERT_TRUE(spinUntil(
            [&] { return m_manager.ticksProcessed() + m_manager.ticksDropped() >= m_syncs.load(); }));
        ASSERT_TRUE(spinUntil([&] { return taken() >= m_counted->pushes.load(); }));
    }

    TessarayPlaybackMgr& manager() { return m_manager; }
    TessarayOutputMgr& outputs() { return *m_outputs; }
    std::vector<Aired> aired() { return m_aired->frames(); }
    // Frames pushed that the output manager did not put out.
    uint64_t dropped() const
    {
        return m_threadBased ? m_threadBased->droppedFrames() : m_counted->pushes.load() - m_delivered.load();
    }

private:
    TSYThreadPoolImpl m_pool{4};
    dltest::ActiveRig m_rig;
    std::shared_ptr<AiredFrames> m_aired;
    std::shared_ptr<TessarayOutputStreamer> m_streamer;
    // The frames the output manager has taken on from the pushes.
    uint64_t taken() const
    {
        return m_threadBased ? m_threadBased->preparedFrames() + m_threadBased->droppedFrames() : m_delivered.load();
    }

    std::unique_ptr<TessarayOutputMgr> m_outputs;
    TessarayOutputMgrImplOld* m_threadBased = nullptr; // when the output manager is that one
    std::atomic<uint64_t> m_delivered{0};              // frames through the filter graph
    std::unique_ptr<CountedOutput> m_counted;
    std::atomic<uint64_t> m_syncs{0};
    TessarayPlaylist::TPlaylist m_playlist;
    TessarayPlaybackMgr m_manager{0, nullptr, m_pool};
};

} // namespace cardrig
