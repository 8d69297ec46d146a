#pragma once
// A playback manager over the test's clip database and a settings-only channel, playing into an
// output whose clock the test ticks: either freely while some work runs, or one tick at a time
// with the frames each tick airs.

#include "GuiTestSupport.h"

#include "../playback/ClipDatabaseRig.h"
#include "../playback/PlaybackMgrTestSupport.h"
#include "../support/RunTool.h"

#include "filter/TessarayAudioStats.h"
#include "playback/TessarayPlaylist.h"
#include "qtui/ui/playback/PlaybackChannel.h"
#include "qtui/ui/playback/PlaybackManager.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/ProjectSettings.h"
#include "settings/TessarayXMLConfig.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// A channel of its own project's first channel settings, without a capture engine.
struct SettingsChannel final : PlaybackChannel {
    ChannelSpecificSettings* channelSettings() const override { return project.channel(0); }
    TessarayAudioStats* audioStats() const override { return &stats; }
    TessarayOutputMgr* insertOutput() const override { return nullptr; }
    ProjectSettings project;
    mutable TessarayAudioStats stats;
};

// Two seconds of PAL-sized ProRes with sound and a timecode track in `folder`, drive C; returns
// the path as the clip database stores it. No test looks at its raster.
inline std::string makeMovie(const TempFolder& folder, const std::string& name)
{
    EXPECT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=720x576:r=25 -f lavfi "
                         "-i sine=f=1000:r=48000 -t 2 -c:v prores_ks -profile:v 3 -c:a pcm_s24le "
                         "-timecode 10:00:00:00 " +
                         shellQuote(folder / name)),
              0);
    return "C:\\" + name;
}

// A manager over the test's clip database, playing into an output whose clock the test ticks.
struct PlaybackManagerRig {
    explicit PlaybackManagerRig(uint64_t channel = 0) : manager(&output, channel, &clips.db, &host, pool, nullptr)
    {
        initEnumNameTables(); // the playlist file names its formats, as start-up provides
    }
    ~PlaybackManagerRig() { unloadWhileTicking(); }

    std::string makeMovie(const std::string& name) { return ::makeMovie(clips.folder, name); }

    // A stored playlist of the movie with its file beside it; its row says it lasts 0 frames.
    TYDbPlaylistInfo storePlaylist(const std::string& movie, const std::string& name)
    {
        const auto playlist = TessarayPlaylist::createFromTakes(clips.db, {TYDbTakeInfo()}, {movie}, {});
        EXPECT_EQ(playlist->getNumClips(), 1u);
        playlist->setName(name);
        playlist->path_id = clips.db.addPath("\\", clips.db.getDriveId('c'));
        std::vector<PlaylistClipEntry> entries;
        std::vector<PlaylistSequenceEntry> sequences;
        playlist->save(entries, sequences);
        TYDbPlaylistInfo record = *playlist;
        EXPECT_TRUE(clips.db.addPlaylist(record));
        EXPECT_EQ(writePlaylistXMLFile(playlistFile(name), record, entries, sequences), TSY_OK);
        return record;
    }
    std::string playlistFile(const std::string& name) const { return clips.folder / (name + ".cpl"); }

    // The unload waits for the engine to let go of the playlist, which takes ticks of the clock.
    void unloadWhileTicking()
    {
        whileTicking([this] { manager.unload(); });
    }
    void whileTicking(const std::function<void()>& work)
    {
        std::atomic<bool> done{false};
        std::thread clock([&] {
            while (!done) {
                if (TessarayOutputStreamerCallback* source = output.source())
                    source->frameSync();
                pauseBetweenPolls();
            }
        });
        work();
        done = true;
        clock.join();
    }

    // Loads a playlist of in-memory 25 fps clips of the given lengths, shown paused on its first
    // frame. Clip k starts at timecode frame `clipStart` + 1000 k. The frames carry the clips'
    // timecode, or with `playlistStart` the playlist's own, starting there. A frame aired is
    // named by its timecode's distance from where the first frame's lies.
    void loadCounting(const std::vector<uint32_t>& lengths, uint32_t clipStart = 1000,
                      std::optional<uint32_t> playlistStart = {})
    {
        auto counting = std::make_shared<TessarayPlaylist>();
        for (size_t k = 0; k < lengths.size(); ++k) {
            auto clip = std::make_shared<TessaraySinglePlaybackClip>(nullptr, "D:\\clip" + std::to_string(k) + ".mov");
            ASSERT_TRUE(clip->open(-1, nullptr, std::make_shared<CountingReader>(lengths[k], clipStart + 1000 * k)));
            counting->appendClip(clip);
        }
        counting->setFrameRate(2);
        counting->resolution = 8;
        counting->pixel_format = TsyPixelFormat::YUV10;
        counting->use_clips_tc = !playlistStart;
        counting->setStartTimecodeFrames(playlistStart.value_or(0));
        load(counting, playlistStart.value_or(clipStart));
    }

    // Loads the playlist, shown paused on its first frame; a frame aired is named by its
    // timecode's distance from `origin`.
    void load(TessarayPlaylist::TPlaylist playlist, uint32_t origin)
    {
        played = std::move(playlist);
        firstStart = origin;
        ASSERT_TRUE(manager.loadPlaylist(played, 0, false, false, 0));
        ticks(1);
    }

    // One tick of the output clock once the frame it airs is ready, run to its end; then the
    // reports the tick queued for the manager.
    void tickOnce()
    {
        TessarayPlaybackMgr& engine = manager.engine();
        settlePlayback(engine, *played);
        TessarayOutputStreamerCallback* clock = output.source();
        ASSERT_NE(clock, nullptr);
        const uint64_t before = engine.ticksProcessed();
        clock->frameSync();
        ASSERT_TRUE(spinUntil([&] { return engine.ticksProcessed() > before; }));
        QCoreApplication::processEvents();
    }

    // Ticks, and the frames aired meanwhile, repeats as "*n".
    std::string ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            tickOnce();
        std::ostringstream out;
        const std::vector<PushedFrame> aired = output.takePushed();
        for (size_t i = 0; i < aired.size();) {
            size_t run = 1;
            while (i + run < aired.size() && aired[i + run].timecode.toFrames() == aired[i].timecode.toFrames())
                ++run;
            out << (i > 0 ? " " : "") << int64_t(aired[i].timecode.toFrames()) - int64_t(firstStart);
            if (run > 1)
                out << "*" << run;
            i += run;
        }
        return out.str();
    }

    // Before the database makes a plain application: the engine's reports from its ticks arrive
    // as queued signals, and other tests of the process show pages.
    QGuiApplication& app = guiApp();
    ClipDatabaseRig clips;
    SettingsChannel host;
    ClockedOutputMgr output;
    TSYThreadPoolImpl pool{4};
    PlaybackManager manager;
    TessarayPlaylist::TPlaylist played;
    uint32_t firstStart = 0;
};
