// The playback manager of a channel: what the operator selects, the playlist it loads from
// that into its engine, the properties it shows of the clip and the playlist (checked against
// what ffprobe reports of an ffmpeg-made movie), the playlist file and clip-database row it
// writes when playback ends, the prefs.ini keys of its switches, and its place in the channel.
// Files lie on drive C, the test's working folder; the output is one whose clock the test ticks.

#include "ChannelSidesFake.h"
#include "ClipManagerRig.h"
#include "GuiTestSupport.h"
#include "PlaybackManagerRig.h"

#include "input/TessaraySignalGeneratorSrc.h"
#include "output/NoOutputStreamer.h"
#include "playback/TessarayPlaylist.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/channel/PlaybackGang.h"
#include "qtui/ui/playback/PlaybackManager.h"
#include "qtui/ui/record/CaptureChannel.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/AudioLevelsBlockSettings.h"
#include "settings/CharacterOutputSettings.h"
#include "settings/SeekModeSettings.h"
#include "playback/TessarayPlaybackMgr.h"
#include "settings/PlaybackAudioRoutingModel.h"
#include "utils/Prefs.h"

#include <QMetaProperty>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// What ffprobe says of the movie's first video and audio streams.
struct MovieFacts {
    // Frames per second as a whole number, used as the divisor when frame counts become timecode
    // texts.
    int base = 0;
    int frames = 0;
    // The tag's text as ffprobe prints it, and empty when the stream has no such tag.
    std::string timecode;
    int channels = 0;
};

// Asks ffprobe for one entry of one stream. The output format drops section wrappers and key
// names, so what comes back is the bare value, for example 25/1 for a frame rate.
std::string movieStreamValue(const std::string& movie, const std::string& stream, const std::string& entry)
{
    std::string value = runTool("ffprobe -v error -select_streams " + stream + " -show_entries " + entry +
                                " -of default=nw=1:nk=1 " + shellQuote(movie));
    // Keeps the first line without its line break. When the output has no line break, find returns
    // npos and substr returns the whole text, so empty output gives an empty string.
    return value.substr(0, value.find('\n'));
}

// Collects the expected values independently of the playback code. std::stoi throws on empty text,
// so a movie without one of these streams or counts ends the test with an exception instead of
// comparing against zeros.
MovieFacts probeMovie(const std::string& movie)
{
    MovieFacts probed;
    const std::string rate = movieStreamValue(movie, "v:0", "stream=r_frame_rate");
    // The rate is a fraction, so 25/1 becomes 25. The integer division drops any remainder, which
    // makes the base exact for whole rates.
    probed.base = std::stoi(rate.substr(0, rate.find('/'))) / std::stoi(rate.substr(rate.find('/') + 1));
    probed.frames = std::stoi(movieStreamValue(movie, "v:0", "stream=nb_frames"));
    probed.timecode = movieStreamValue(movie, "v:0", "stream_tags=timecode");
    probed.channels = std::stoi(movieStreamValue(movie, "a:0", "stream=channels"));
    return probed;
}

// A frame count as hours, minutes, seconds and frames at a base without drop frame.
QString framesText(int frames, int base)
{
    const int seconds = frames / base;
    return QString::asprintf("%02d:%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60, frames % base);
}

// Compares the loaded clip's texts with ffprobe's figures, in three states: before loading, while
// loaded, and after unloading. The checks build on each other, as the playlist in point set
// halfway changes what clipInTimecode shows.
TEST(PlaybackManagerTest, ASelectedTakeLoadsWithTheFormatAndTimecodesFfprobeReports)
{
    PlaybackManagerRig rig;
    const std::string movie = rig.makeMovie("a.mov");
    // ffprobe reads the file by its path in the test folder, while the manager is given the path
    // string that makeMovie returned.
    const MovieFacts probed = probeMovie(rig.clips.folder / "a.mov");
    // The end and in point texts further down have 10:00 written into them, so they hold just for
    // a movie with this start.
    ASSERT_EQ(probed.timecode, "10:00:00:00");

    EXPECT_FALSE(rig.manager.hasContent());
    EXPECT_FALSE(rig.manager.loadSelection(false)) << "nothing is selected";
    // The take is a default one, unknown to the database. The path passed next to it is what leads
    // to the movie.
    rig.manager.setPlaylistTakes({TYDbTakeInfo()}, {movie});
    ASSERT_TRUE(rig.manager.hasContent());
    CharacterOutputSettings& charOut = *rig.host.channelSettings()->charOut();
    // A source that a played clip does not offer is set on purpose, so that the later check on
    // tcSource proves that loading replaced it.
    charOut.setTcSource(TimecodeSourceSdi); // what the channel showed while it recorded
    // Called while nothing is loaded: the manager has to remember the choice and pass it to the
    // output when the load opens it.
    rig.manager.enableAudioPlaythrough();
    QSignalSpy filename(&rig.manager, &PlaybackManager::filenameChanged);
    ASSERT_TRUE(rig.manager.loadSelection(false));
    EXPECT_GE(filename.count(), 1);
    EXPECT_TRUE(rig.output.audioMonitor) << "the playthrough chosen before the load";
    EXPECT_EQ(rig.manager.tcSources(), (TimecodeSourceList{TimecodeSourcePlayback, TimecodeSourcePlaylist}));
    EXPECT_TRUE(charOut.playbackMode());
    EXPECT_EQ(charOut.tcSource(), TimecodeSourcePlayback) << "the overlay shows a timecode the clip has";
    // The movie has one channel: a second pair falls back to the first.
    rig.manager.headphonesAudio()->update(HeadphonesAudio::File, 1);
    EXPECT_EQ(rig.manager.headphonesAudio()->index(), 0u);

    PlaybackManager& played = rig.manager;
    EXPECT_TRUE(played.isLoaded());
    EXPECT_FALSE(played.isUnloaded() || played.isPlaying());
    EXPECT_EQ(played.timebase(), probed.base);
    EXPECT_FALSE(played.interlaced());
    EXPECT_EQ(played.clipStartTimecode().toStdString(), probed.timecode);
    EXPECT_EQ(played.clipDuration(), framesText(probed.frames, probed.base));
    // The end timecode names the last frame, not the one after it, hence frames - 1. mid(6) cuts
    // off hours and minutes: for 50 frames at 25, 00:00:01:24 leaves 01:24 and the result is
    // 10:00:01:24. This works for movies shorter than a minute.
    EXPECT_EQ(played.clipEndTimecode(), "10:00:" + framesText(probed.frames - 1, probed.base).mid(6));
    EXPECT_EQ(played.playlistDuration(), framesText(probed.frames, probed.base));
    // With a single clip in the playlist, the clip's length and the playlist's are the same number
    // of frames.
    EXPECT_EQ(played.clipDurationInPlaylist(), framesText(probed.frames, probed.base));
    EXPECT_EQ(played.clipInTimecodeInPlaylist(), "00:00:00:00");
    EXPECT_EQ(played.clipOutTimecodeInPlaylist(), framesText(probed.frames - 1, probed.base));
    EXPECT_EQ(played.playlistStartInClipTimecode().toStdString(), probed.timecode);
    EXPECT_EQ(played.playlistEndInClipTimecode(), played.clipEndTimecode());
    EXPECT_EQ(played.clipInTimecode(), "--:--:--:--") << "no clip holds a playlist in point";
    // The point is set on the engine directly, as a position counted from zero in the playlist.
    // The manager's texts have to follow without being told.
    ASSERT_TRUE(played.engine().setPlaylistInPoint(10, true));
    EXPECT_EQ(played.clipInTimecode(), "10:00:00:10");
    // The same in point as a frame number since midnight: ten hours at base 25 are 900000 frames,
    // plus 10 makes 900010.
    EXPECT_EQ(played.clipInTimecodeFrames(), uint((10 * 3600) * probed.base + 10));
    EXPECT_EQ(played.playlistInTimecode(), "00:00:00:10");
    EXPECT_EQ(played.numAudioChannelsInt(), probed.channels);
    EXPECT_EQ(played.numAudioChannels(), QString("%1 ch").arg(probed.channels));
    EXPECT_EQ(played.numClips(), 1u);
    EXPECT_EQ(played.file(), "a.mov");
    EXPECT_EQ(played.filepath(), "C:\\");
    // Positions are fractions of the way from the first frame to the last, so an untrimmed clip
    // runs from 0 to 1.
    EXPECT_EQ(played.clipStartPosition(), 0.0f);
    EXPECT_EQ(played.clipEndPosition(), 1.0f);
    EXPECT_EQ(played.playlistEndPosition(), 1.0f);

    // A playlist made from takes has no folder: ending playback writes no file.
    rig.unloadWhileTicking();
    EXPECT_FALSE(played.isLoaded());
    EXPECT_EQ(played.playlistDuration(), "00:00:00:00");
    EXPECT_EQ(played.clipStartTimecode(), "00:00:00:00");
    EXPECT_EQ(played.numAudioChannels(), "off");
    EXPECT_FALSE(std::filesystem::exists(rig.clips.folder / ".cpl"));
    EXPECT_TRUE(played.hasContent()) << "the selection stays to be loaded again";
}

// The routing is swapped before the load, so the model has to combine two sources: the routing for
// the labels and the loaded file for the number of channels.
TEST(PlaybackManagerTest, TheAudioModelHasThePlayedFilesChannelsLabelledByThePlaybackRouting)
{
    PlaybackManagerRig rig;
    const std::string movie = rig.makeMovie("a.mov");
    const MovieFacts probed = probeMovie(rig.clips.folder / "a.mov");
    AudioChannelModel& model = *rig.manager.audioModel();
    EXPECT_EQ(rig.manager.headphonesAudio()->parent(), &model);
    EXPECT_EQ(model.sizeModel(), 0);
    // Output channel 0 carries the file's channel 1, channel 1 the file's channel 0.
    PlaybackAudioRoutingModel& routing = *rig.host.channelSettings()->playbackAudioRouting();
    routing.setChannelCount(2);
    routing.setValues({1, 0});

    rig.manager.setPlaylistTakes({TYDbTakeInfo()}, {movie});
    // The spy starts after the routing and the selection are set, so it counts just the resets
    // that the load causes.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    ASSERT_TRUE(rig.manager.loadSelection(false));
    // The channel count may reach the model through the event loop, so the test runs events until
    // it has arrived.
    ASSERT_TRUE(processUntil([&] { return model.sizeModel() == probed.channels; }));
    // Labels count from one: output channel 0 is routed to the file's channel 1, which is shown as
    // 2.
    EXPECT_EQ(model.channelType(0), "2");
    // A row stands for a pair of channels and the division rounds down, so the movie's single
    // channel gives 1 / 2 = 0 rows although sizeModel is 1.
    EXPECT_EQ(model.rowCount(), probed.channels / 2);
    EXPECT_GE(resets.count(), 2) << "the routing and the channel count each reset the model";
    rig.unloadWhileTicking();
}

// Proves the writing by first removing its traces: the row starts with duration 0 and the
// playlist's file is deleted after the load. Whatever is there after the unload was written by it.
TEST(PlaybackManagerTest, EndingPlaybackWritesTheFirstSelectedPlaylistsFileAndRow)
{
    PlaybackManagerRig rig;
    const std::string movie = rig.makeMovie("a.mov");
    const TYDbPlaylistInfo evening = rig.storePlaylist(movie, "evening");
    // The copy keeps the id of the first playlist and differs in its name, so the name check after
    // the load tells which of the two was taken.
    TYDbPlaylistInfo unknown = evening;
    unknown.name = "unknown";
    const std::string row = "SELECT duration FROM playlists WHERE id=" + std::to_string(evening.id);
    // The row has no duration yet. Without this check, the comparison at the end would not show
    // that ending playback filled it in.
    ASSERT_EQ(rig.clips.sqlite(row), "0\n");

    rig.manager.setPlaylistList({evening, unknown});
    ASSERT_TRUE(rig.manager.loadSelection(false)) << "only the first selected playlist is loaded";
    EXPECT_EQ(rig.manager.playlistName(), "evening");
    // The load has already read the file, so it can go. If it stayed, its existence after the
    // unload would prove nothing.
    std::filesystem::remove(rig.playlistFile("evening"));

    rig.unloadWhileTicking();
    ASSERT_TRUE(std::filesystem::exists(rig.playlistFile("evening")));
    // xmllint exits with 0 when the file is well-formed XML. The content is not compared here.
    EXPECT_EQ(runQuietly("xmllint --noout " + shellQuote(rig.playlistFile("evening"))), 0);
    // The row keeps the duration as a number of frames, so it is compared with ffprobe's count
    // directly. sqlite adds the line break.
    EXPECT_EQ(rig.clips.sqlite(row), std::to_string(probeMovie(rig.clips.folder / "a.mov").frames) + "\n");
}

// A playlist the engine does not take must not stand in for what it plays: not in the
// properties, and not in the file that ending playback writes.
TEST(PlaybackManagerTest, APlaylistTheEngineRefusesIsNeitherShownNorSaved)
{
    PlaybackManagerRig rig;
    const std::string movie = rig.makeMovie("a.mov");
    rig.manager.setPlaylistList({rig.storePlaylist(movie, "evening")});
    const std::string file = rig.playlistFile("evening");

    // Makes the output fail to open, so the load gets as far as the engine and is turned down
    // there.
    rig.output.refuseOpen = true;
    EXPECT_FALSE(rig.manager.loadSelection(false));
    EXPECT_FALSE(rig.manager.isLoaded());
    EXPECT_EQ(rig.manager.playlistDuration(), "00:00:00:00");
    EXPECT_EQ(rig.manager.playlistStartInPlaylistTimecode(), "00:00:00:00");
    // The file is moved aside, not deleted: its name becomes free to show whether unload writes
    // one, and the selection can still be loaded from it later.
    std::filesystem::rename(file, file + ".kept");
    rig.manager.unload();
    EXPECT_FALSE(std::filesystem::exists(file));

    // Put back before the second load, which reads the playlist from this file.
    std::filesystem::rename(file + ".kept", file);
    rig.output.refuseOpen = false;
    EXPECT_TRUE(rig.manager.loadSelection(false)) << "the selection is still there to load";
}

// Follows one selection through its changes: playlists, then takes in their place, then a file
// name looked up in the database, and at last nothing. Just the take found by file name is loaded.
TEST(PlaybackManagerTest, TheSelectionHoldsEitherTakesOrPlaylists)
{
    PlaybackManagerRig rig;
    const std::string movie = rig.makeMovie("a.mov");
    TYDbTakeInfo stored;
    stored.name = "a.mov";
    // Places the take in the root folder of drive C, so that setFilename can find it by the
    // movie's full path.
    stored.path_id = rig.clips.db.addPath("\\", rig.clips.db.getDriveId('c'));
    ASSERT_TRUE(rig.clips.db.saveTake(stored, false));
    // A name is enough here, because this playlist is selected but not loaded.
    TYDbPlaylistInfo playlist;
    playlist.name = "evening";

    rig.manager.setPlaylistList({playlist});
    EXPECT_TRUE(rig.manager.hasContent());
    EXPECT_EQ(rig.manager.playlistName(), "evening");
    rig.manager.setPlaylistTakes({TYDbTakeInfo()}, {movie});
    EXPECT_EQ(rig.manager.playlistName(), "") << "takes replace the playlists";
    ASSERT_EQ(rig.manager.playlistTakes().size(), 1u);

    rig.manager.setFilename("C:\\none.mov");
    ASSERT_EQ(rig.manager.playlistTakes().size(), 1u);
    // Id 0 is that of the default take selected before. The size alone would not tell whether the
    // selection had been replaced.
    EXPECT_EQ(rig.manager.playlistTakes()[0].id, 0) << "a file the database does not know changes nothing";
    rig.manager.setFilename(QString::fromStdString(movie));
    ASSERT_EQ(rig.manager.playlistTakes().size(), 1u);
    EXPECT_EQ(rig.manager.playlistTakes()[0].id, stored.id);

    ASSERT_TRUE(rig.manager.loadSelection(false));
    rig.unloadWhileTicking();
    rig.manager.clearSelection();
    EXPECT_FALSE(rig.manager.hasContent());
    EXPECT_FALSE(rig.manager.loadSelection(false));
}

// A reload has two halves. The unload happens within the call, and the load follows from the event
// loop, so isLoaded is false in between.
TEST(PlaybackManagerTest, AReloadLoadsTheSelectionAgainOnceTheEngineIsUnloaded)
{
    PlaybackManagerRig rig;
    rig.manager.setPlaylistTakes({TYDbTakeInfo()}, {rig.makeMovie("a.mov")});
    rig.manager.reloadClip();
    // Gives a queued load the chance to run, so that the check after it would notice one.
    QCoreApplication::processEvents();
    EXPECT_FALSE(rig.manager.isLoaded()) << "nothing was loaded to reload";

    ASSERT_TRUE(rig.manager.loadSelection(false));
    QSignalSpy filename(&rig.manager, &PlaybackManager::filenameChanged);
    rig.manager.switchToCuedPlaylist();
    EXPECT_EQ(filename.count(), 0) << "no playlist is cued";
    rig.whileTicking([&] { rig.manager.reloadClip(); });
    EXPECT_FALSE(rig.manager.isLoaded());
    EXPECT_TRUE(spinUntil([&] {
        // The second half of the reload is delivered as an event. Waiting without processing
        // events would not let it happen.
        QCoreApplication::processEvents();
        return rig.manager.isLoaded();
    }));
    EXPECT_GE(filename.count(), 1);
    EXPECT_EQ(rig.manager.file(), "a.mov");
}

// A channel that has played nothing yet: the cued playlist takes the channel's output, as a
// loaded selection does, and plays from its first frame.
TEST(PlaybackManagerTest, ACueTakenUpBeforeAnythingWasLoadedLoadsAndPlaysTheCuedClip)
{
    PlaybackManagerRig rig;
    const std::string movie = rig.makeMovie("a.mov");
    ASSERT_TRUE(rig.manager.cuePlaylist(TessarayPlaylist::createFromTakes(rig.clips.db, {TYDbTakeInfo()}, {movie}, {})));
    ASSERT_FALSE(rig.manager.isLoaded());
    rig.manager.switchToCuedPlaylist();
    ASSERT_TRUE(rig.manager.isLoaded());
    // Taking up the cue uses it up, so a second switch would find nothing cued.
    EXPECT_FALSE(rig.manager.hasCuedPlaylist());
    EXPECT_EQ(rig.manager.file(), "a.mov");
    // The output's clock has to run for the first frame to become ready. A failing ASSERT inside
    // the lambda leaves the lambda, not the test.
    rig.whileTicking([&] { ASSERT_TRUE(spinUntil([&] { return rig.manager.isPaused(); })); });
    EXPECT_EQ(rig.manager.engine().getPlaylistPosition(), 0u);
    rig.manager.playButtonClicked(false);
    EXPECT_TRUE(rig.manager.isPlaying());
}

TEST(PlaybackManagerTest, PlayStartsForwardAtNormalSpeedAndReportsEveryPress)
{
    PlaybackManagerRig rig;
    rig.manager.setPlaylistTakes({TYDbTakeInfo()}, {rig.makeMovie("a.mov")});
    ASSERT_TRUE(rig.manager.loadSelection(false));
    // The engine takes commands once its first frame is ready.
    rig.whileTicking([&] { ASSERT_TRUE(spinUntil([&] { return rig.manager.isPaused(); })); });
    QSignalSpy actions(&rig.manager, &PlaybackManager::playbackAction);
    QSignalSpy inOut(&rig.manager, &PlaybackManager::playInOutEnableChanged);
    rig.manager.playButtonClicked(true);
    EXPECT_TRUE(rig.manager.isPlaying());
    EXPECT_TRUE(rig.manager.isPlayingForward());
    EXPECT_EQ(rig.manager.playbackSpeed(), 1.0f);
    EXPECT_TRUE(rig.manager.playInOutEnabled());
    EXPECT_EQ(inOut.count(), 1);
    // The argument false does not switch in/out play off here, because the press finds nothing to
    // start. It still counts as a playbackAction, which is why two are expected at the end.
    rig.manager.playButtonClicked(false);
    EXPECT_TRUE(rig.manager.playInOutEnabled()) << "already playing forward at normal speed: nothing changes";
    EXPECT_EQ(inOut.count(), 1);
    EXPECT_EQ(actions.count(), 2);
}

// The playlist's own texts count at its base: frames halved at 50 and 60, drop frame only at
// 30 and 60.
TEST(PlaybackManagerTest, PlaylistTimecodesCountAtThePlaylistsBase)
{
    // At 50p, 74 frames are halved to 37, which is 1 second and 12 frames at 25. At 25 they stay
    // 74, or 2 seconds and 24. In drop frame, the numbers ;00 and ;01 are left out at the start of
    // minute one, so frame 1800 reads 00:01:00;02.
    const struct {
        int32_t rateCode;
        bool drop;
        uint32_t frames;
        const char* duration;
    } rows[] = {
        {5, false, 74, "00:00:01:12"},      // 50p
        {2, true, 74, "00:00:02:24"},       // 25: no drop frame
        {3, true, 1800, "00:01:00;02"},     // 29.97 drop frame
        {2, false, 1, "00:00:00:01"},       // one frame
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.duration);
        PlaybackManagerRig rig;
        auto playlist = std::make_shared<TessarayPlaylist>();
        auto clip = std::make_shared<TessaraySinglePlaybackClip>(nullptr, "D:\\clips\\clip.mov");
        // The frames come from the reader passed in, so the length is exactly row.frames and no
        // movie file is needed.
        ASSERT_TRUE(clip->open(-1, nullptr, std::make_shared<CountingReader>(row.frames, 1000)));
        playlist->appendClip(clip);
        playlist->frame_rate = row.rateCode;
        playlist->resolution = 5; // 1080p
        playlist->drop = row.drop;
        ASSERT_TRUE(rig.manager.loadPlaylist(playlist, 0, false, false, 0));
        EXPECT_EQ(rig.manager.playlistDuration(), row.duration);
        // The semicolon marks drop frame. The 25 row also has the drop flag set and must keep its
        // colons.
        EXPECT_EQ(rig.manager.playlistStartInPlaylistTimecode(), row.drop && row.rateCode == 3 ? "00:00:00;00"
                                                                                                : "00:00:00:00");
        // With one frame, the distance from first to last is zero, so a position cannot be worked
        // out as a fraction of it. All three have to come out as 0, including the end, which is 1
        // for longer playlists.
        if (row.frames == 1) {
            EXPECT_EQ(rig.manager.playlistPosition(), 0.0f);
            EXPECT_EQ(rig.manager.playlistStartPosition(), 0.0f);
            EXPECT_EQ(rig.manager.playlistEndPosition(), 0.0f);
        }
    }
}

TEST(PlaybackManagerTest, TheOverlayAndCaptionSwitchesAreKeptUnderTheChannelsKeys)
{
    const struct {
        uint64_t channel;
        // A pointer to the setter lets the same checks run for both switches.
        void (PlaybackManager::*set)(bool);
        // Channels count from zero in the code and from one in the keys, so channel 0 has the key
        // ending in _1.
        const char* key;
    } rows[] = {
        {0, &PlaybackManager::setCharacterOverlayEnabled, "play_char_out_1"},
        {1, &PlaybackManager::setCharacterOverlayEnabled, "play_char_out_2"},
        {0, &PlaybackManager::setCaptionsEnabled, "play_captions_1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        PlaybackManagerRig rig(row.channel);
        QSignalSpy overlay(&rig.manager, &PlaybackManager::characterOverlayEnabledChanged);
        QSignalSpy captions(&rig.manager, &PlaybackManager::captionsEnabledChanged);
        (rig.manager.*row.set)(false);
        // The switch is off already, so no signal comes. The default of -1 tells a key that is
        // missing from one that holds 0.
        EXPECT_EQ(readPrefsInt(row.key, -1), 0) << "written even when the switch does not change";
        (rig.manager.*row.set)(true);
        EXPECT_EQ(readPrefsInt(row.key, -1), 1);
        // The sum covers both switches: one signal for the change to true, none for the first
        // call, and none from the switch that was not touched.
        EXPECT_EQ(overlay.count() + captions.count(), 1);
    }
}

// Wires up a real channel with an output and no input, then checks it from three sides: signals
// and settings from C++, properties and calls from QML, and the play gang.
TEST(PlaybackManagerTest, AChannelWithAnOutputPlaysThroughItsPlaybackManagerWhichTakesTheClipManagersTakes)
{
    guiApp();
    ClipManagerRig rig;
    UIManager ui;
    NoOutputStreamer output(0, 0, 0, 0);
    auto* channel = new ChannelUIManager(ChannelUIManager::Single, nullptr, &output, nullptr, &rig.driveList, &rig.db,
                                         0, &ui);
    ui.addChannel(channel);
    PlaybackManager* playback = channel->playback();
    ASSERT_NE(playback, nullptr);
    EXPECT_EQ(channel->playbackSide(), playback);
    EXPECT_EQ(channel->playbackGangMember(), playback) << "the play gang drives it";
    ASSERT_NE(channel->clipManager(), nullptr);
    TYDbTakeInfo take;
    take.name = "a.mov";
    // The signal is emitted in place of an operator's choice. The selection is checked right
    // after, so the connection has to act within the emit.
    emit channel->clipManager()->takeListSelected({take}, {"C:\\a.mov"});
    ASSERT_EQ(playback->playlistTakes().size(), 1u);
    EXPECT_EQ(playback->playlistTakes()[0].name, "a.mov");

    // The project's playlist behaviours reach the engine when the project connects and as they change.
    channel->setProjectId(channel->projectId());
    ChannelSpecificSettings* settings = channel->channelSettings();
    EXPECT_EQ(playback->engine().getClipNavigationMode(), settings->playlistCueBehavior());
    EXPECT_EQ(playback->engine().getEndOfClipMode(), settings->playlistPlayBehavior());
    settings->setPlaylistPlayBehavior(ChannelSpecificSettings::Continuous);
    settings->setPlaylistCueBehavior(ChannelSpecificSettings::CueEndOfCurrent);
    // Read back at once after the setters, with no events processed in between.
    EXPECT_EQ(playback->engine().getEndOfClipMode(), int(ChannelSpecificSettings::Continuous));
    EXPECT_EQ(playback->engine().getClipNavigationMode(), int(ChannelSpecificSettings::CueEndOfCurrent));

    // Every property reads from QML; the timecode texts show zero (the points dashes) while
    // nothing is loaded.
    WarningCatcher catcher;
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("channel", channel);
    const QMetaObject& face = PlaybackManager::staticMetaObject;
    // Starting at propertyOffset leaves out the properties inherited from base classes.
    for (int i = face.propertyOffset(); i < face.propertyCount(); ++i) {
        const QString name = QString::fromLatin1(face.property(i).name());
        QQmlExpression expression(engine.rootContext(), nullptr, "channel.playback." + name);
        const QVariant value = expression.evaluate();
        EXPECT_FALSE(expression.hasError()) << name.toStdString() << ": " << expression.error().toString().toStdString();
        const bool point = name == "clipInTimecode" || name == "clipOutTimecode";
        // Looks at texts only. A property with such a name that holds another type is still
        // evaluated for errors, but not compared.
        if (value.userType() == QMetaType::QString && (name.endsWith("Timecode") || name.endsWith("Duration"))) {
            EXPECT_EQ(value.toString(), point ? "--:--:--:--" : "00:00:00:00") << name.toStdString();
        }
    }
    // The transport's short forms are callable from QML; with nothing loaded they change nothing.
    QQmlExpression calls(engine.rootContext(), nullptr,
                         "channel.playback.playButtonClicked(); channel.playback.jumpForward(); "
                         "channel.playback.stepReverse(); channel.playback.jogShuttle(0.5); "
                         "channel.playback.playlistPosition = 0.5; channel.playback.clipInPointEnabled = true; "
                         "channel.playback.setPlaylistInPointTimecode('00:00:01:00'); "
                         "channel.playback.goToTimecode(5)");
    // The script's value is that of its last statement, goToTimecode(5), which reports false with
    // nothing loaded.
    EXPECT_FALSE(calls.evaluate().toBool()) << "nothing to go to";
    EXPECT_FALSE(calls.hasError()) << calls.error().toString().toStdString();
    EXPECT_FALSE(playback->isPlaying());
    ui.playbackGang()->addChannel(channel);
    EXPECT_TRUE(playback->inGang()) << "the play gang reaches the channel's own manager";
    // Stands at the end so that warnings from the property reads, the calls and the gang are all
    // covered.
    EXPECT_TRUE(catcher.warnings().isEmpty()) << catcher.warnings().join("\n").toStdString();
}

// The capture side is asked before, during and after a load, which shows that it reads the
// playback manager's present state and not a copy taken once.
TEST(PlaybackManagerTest, TheRecordSideOfAChannelReadsTheStartOfTheClipItsPlaybackHolds)
{
    guiApp();
    initEnumNameTables();
    ClipManagerRig rig;
    NoOutputStreamer output(0, 0, 0, 0);
    TessaraySignalGeneratorSrc input(0, 0);
    UIManager ui; // its channels go before their input and output
    auto* channel = new ChannelUIManager(ChannelUIManager::Single, &input, &output, nullptr, &rig.driveList, &rig.db,
                                         0, &ui);
    ui.addChannel(channel);
    const CaptureChannel& asked = *channel->captureManager()->captureChannel();
    PlaybackManager& playback = *channel->playback();
    EXPECT_EQ(asked.clipStartTimecode(), "") << "nothing loaded";

    playback.setPlaylistTakes({TYDbTakeInfo()}, {makeMovie(rig.folder, "a.mov")});
    ASSERT_TRUE(playback.loadSelection(false));
    EXPECT_EQ(asked.clipStartTimecode(), "10:00:00:00");
    playback.unload();
    // The record side gives an empty text when nothing is loaded, unlike the playback manager's
    // own property, which shows zeros.
    EXPECT_EQ(asked.clipStartTimecode(), "");
}

} // namespace

// A channel whose record side takes seek-in-file takes against the clip its playback holds,
// with the settings of its project reaching the played output.
struct SeekChannelRig {
    // One fake plays both the capture side and the clip manager's view. It is set to seek and
    // handed over before the channel starts.
    SeekChannelRig()
        : channel(new ChannelUIManager(ChannelUIManager::Single, &input, &output, nullptr, &clips.driveList,
                                       &clips.db, 0, &ui))
    {
        ui.addChannel(channel);
        fake.seek = true;
        channel->setCaptureSide(&fake);
        channel->setClipManagerView(&fake);
        channel->start();
    }
    // The owner of a playback manager unloads it first.
    ~SeekChannelRig() { channel->playback()->unload(); }

    // Declared first and so destroyed last: the channel holds pointers to its drive list and
    // database.
    ClipManagerRig clips;
    NoOutputStreamer output{0, 0, 0, 0};
    TessaraySignalGeneratorSrc input{0, 0};
    ChannelSidesFake fake;
    UIManager ui; // its channels go before their input and output
    // A plain pointer, since the channel belongs to ui as its parent. It is declared last because
    // its initialiser uses the members above.
    ChannelUIManager* channel;
};

// Emits the clip start signal by hand after each change of the in point and waits for the engine
// to arrive. The expected positions go end, 20, end, so each wait needs a real move after the one
// before.
TEST(PlaybackManagerTest, ASeekTakeCuesThePlaybackToItsInPointOrElseToTheEnd)
{
    guiApp();
    initEnumNameTables();
    SeekChannelRig rig;
    PlaybackManager& playback = *rig.channel->playback();
    TessarayPlaybackMgr& engine = playback.engine();
    SeekModeSettings& seek = *rig.channel->seekModeSettings();
    playback.setPlaylistTakes({TYDbTakeInfo()}, {makeMovie(rig.clips.folder, "a.mov")});
    ASSERT_TRUE(playback.loadSelection(false));
    const uint32_t end = engine.getPlaylistEndPosition();
    // Keeps position 20 inside the clip and apart from its end, otherwise the two targets could
    // not be told apart.
    ASSERT_GT(end, 20u);

    // A new clip's length puts the in point at its end, which the playlist does not reach.
    emit playback.clipStartTimecodeChanged();
    EXPECT_TRUE(seek.inSet());
    // The jump is carried out after the signal returns, so the position is polled while events
    // run.
    ASSERT_TRUE(processUntil([&] { return engine.getPlaylistPosition() == end; }));

    seek.setInFrames(20);
    emit playback.clipStartTimecodeChanged();
    ASSERT_TRUE(processUntil([&] { return engine.getPlaylistPosition() == 20; }));

    seek.clearIn();
    emit playback.clipStartTimecodeChanged();
    EXPECT_TRUE(processUntil([&] { return engine.getPlaylistPosition() == end; }));
}

// Changes the settings after the clip is loaded, so they have to reach the played output as
// changes and not just when it opens.
TEST(PlaybackManagerTest, TheChannelsPlaybackRoutingAndCharacterOutputReachThePlayedOutput)
{
    guiApp();
    initEnumNameTables();
    SeekChannelRig rig;
    PlaybackManager& playback = *rig.channel->playback();
    playback.setPlaylistTakes({TYDbTakeInfo()}, {makeMovie(rig.clips.folder, "a.mov")});
    ASSERT_TRUE(playback.loadSelection(false));
    AudioChannelModel& model = *playback.audioModel();
    ASSERT_TRUE(processUntil([&] { return model.sizeModel() > 0; }));
    // Taken once the model has filled, as the number the overlay's meters have to match at the
    // end.
    const int channels = model.sizeModel();

    // Output channel 0 carries the file's channel 1 once the routing changes.
    PlaybackAudioRoutingModel& routing = *rig.channel->channelSettings()->playbackAudioRouting();
    routing.setChannelCount(2);
    routing.setValues({1, 0});
    // The label changes within setValues, without a reload: the file's channel 1, counted from
    // one, is 2.
    EXPECT_EQ(model.channelType(0), "2");

    // With the overlay on, the meters of the played output draw the file's channels.
    CharacterOutputSettings& charOut = *rig.channel->channelSettings()->charOut();
    playback.setCharacterOverlayEnabled(true);
    charOut.setPlaybackMode(true);
    EXPECT_EQ(charOut.audioLevelsPlayback()->channelCount(), channels);
}
