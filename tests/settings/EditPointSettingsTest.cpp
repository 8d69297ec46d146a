// The runtime edit points of insert editing and seek recording: point texts, set marks,
// readiness and its update relays, clears, and hand-over to the record gang.

#include "QtFaceCheck.h"

#include "settings/EditPointGang.h"
#include "settings/InsertModeSettings.h"
#include "settings/SeekModeSettings.h"

#include "../support/QtApplication.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <string>
#include <vector>

namespace {

// Records the gang calls; each names the call and its frames.
class RecordingGang final : public EditPointGang {
public:
    // The gang only records and never calls back, so a point sent to it reaches no settings
    // object. That lets a test tell handing a point over apart from storing it.
    void setInsertInPoint(uint32_t frames) override { calls.push_back("insertIn " + std::to_string(frames)); }
    void setInsertOutPoint(uint32_t frames) override { calls.push_back("insertOut " + std::to_string(frames)); }
    void clearInsertInPoint() override { calls.push_back("clearInsertIn"); }
    void clearInsertOutPoint() override { calls.push_back("clearInsertOut"); }
    void setInPoint(uint32_t frames) override { calls.push_back("in " + std::to_string(frames)); }
    void setOutPoint(uint32_t frames) override { calls.push_back("out " + std::to_string(frames)); }
    void clearInPoint() override { calls.push_back("clearIn"); }
    void clearOutPoint() override { calls.push_back("clearOut"); }
    void setTcFromFile(bool fromFile) override { calls.push_back(fromFile ? "fromFile" : "fromInput"); }
    std::vector<std::string> calls;
};

// All points built with this count 25 frames to the second, so 50 frames are two seconds.
TessarayTimecode at25(const char* text)
{
    return TessarayTimecode(std::string(text), 25);
}

// Neither settings object has a gang until a test calls setGang; without one, points are stored
// directly.
class EditPointSettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureQtApplication(); }

    // A clip confirmed for insert at base 25 starting at 10:00:00:00.
    void confirmClip()
    {
        // The order matters: reset() clears the loaded flag, so it has to come first and
        // setFileLoaded() last. The start timecode also sets the base to 25 and the restripe
        // timecode to 10:00:00:00.
        insert.reset(0, 0);
        insert.setStartTimecode(at25("10:00:00:00"));
        insert.setFileLoaded(true);
    }

    InsertModeSettings insert;
    SeekModeSettings seek;
    RecordingGang gang;
};

} // namespace

TEST_F(EditPointSettingsTest, QtFacesStoreAndAnnounceEachProperty)
{
    // Each value written differs from the default, or no change would be announced; audioActive
    // and videoActive start out true, so they are given false.
    expectQtFace(insert, {
                             {"inVideo", "inVideoChanged", QVariant()},
                             {"inOutDuration", "inOutChanged", QVariant()},
                             {"preroll", "prerollChanged", QVariant()},
                             {"restripeTC", "restripeTCChanged", QString("01:00:00:00")},
                             {"useSrcTC", "useSrcTCChanged", true},
                             {"insertTC", "insertTCChanged", true},
                             {"tapeID", "tapeIDChanged", QString("T1")},
                             {"dropFrame", "dropFrameChanged", true},
                             {"ready", "readyChanged", QVariant()},
                             {"audioActive", "audioActiveChanged", false},
                             {"videoActive", "videoActiveChanged", false},
                             {"remoteTrackArmDisabled", "remoteTrackArmDisabledChanged", true},
                             {"insertCC", "insertCCChanged", true},
                             {"isPreviewOnly", "previewOnlyChanged", true},
                         });
    expectQtFace(seek, {
                           {"in", "inChanged", QVariant()},
                           {"outSet", "outSetChanged", QVariant()},
                           {"tcFromFile", "tcFromFileChanged", false},
                       });
}

TEST_F(EditPointSettingsTest, AFreshInsertHasNoPointsAndPointTextsStartAtTheRestripeTimecode)
{
    EXPECT_FALSE(insert.ready() || insert.inVideoSet() || insert.outVideoSet());
    EXPECT_TRUE(insert.audioActive() && insert.videoActive());
    EXPECT_EQ(insert.preroll(), "00:00:04:00");
    EXPECT_EQ(insert.timebase(), 30);
    EXPECT_EQ(insert.restripeTC(), "00:00:00:00");

    confirmClip();
    // The second argument marks a call coming from the gang, and the third is handed on as the
    // argument of inVideoChanged.
    insert.setInVideoFrames(50, false, true);
    // 50 frames at base 25 are two seconds, added to the restripe timecode 10:00:00:00.
    EXPECT_EQ(insert.inVideo(), "10:00:02:00");
    insert.setRestripeTC("23:59:59:24");
    insert.setOutVideoFrames(2, false, true);
    // Texts wrap at midnight: one frame after 23:59:59:24 is 00:00:00:00, so two frames give
    // 00:00:00:01.
    EXPECT_EQ(insert.outVideo(), "00:00:00:01");
    // Ten seconds are 250 frames; the first reaches midnight and the other 249 make nine seconds
    // and 24 frames.
    EXPECT_EQ(insert.endTC("00:00:10:00"), "00:00:09:24");
    insert.setRestripeTC("01:00:00:00");
    EXPECT_EQ(insert.endTC("00:00:10:00"), "01:00:10:00");
    // A text without the frames field is no timecode and counts as no duration, so the end equals
    // the restripe timecode.
    EXPECT_EQ(insert.endTC("00:00:10"), "01:00:00:00");

    QSignalSpy restripes(&insert, &InsertModeSettings::restripeTCChanged);
    insert.setRestripeTC("01:00:00:00");
    EXPECT_EQ(restripes.count(), 0);
    insert.setRestripeTC("junk");
    // Bad text is not refused: it replaces the old value by zero, so a caller has to check its
    // input beforehand.
    EXPECT_EQ(insert.restripeTC(), "00:00:00:00");
}

TEST_F(EditPointSettingsTest, DropFrameOnlyHoldsAtBases30And60)
{
    QSignalSpy drops(&insert, &InsertModeSettings::dropFrameChanged);
    insert.setDropFrame(true);
    EXPECT_TRUE(insert.dropFrame());
    insert.setStartTimecode(at25("00:00:00:00"));
    insert.setDropFrame(true);
    EXPECT_FALSE(insert.dropFrame());
    // One signal is for switching the flag on at base 30, the other for losing it at base 25,
    // where asking for it again has no effect.
    EXPECT_EQ(drops.count(), 2);
}

TEST_F(EditPointSettingsTest, DeckTimecodesBecomeOffsetsFromTheRestripeTimecode)
{
    confirmClip();
    insert.setInVideoTimecode(at25("10:00:01:00"));
    EXPECT_EQ(insert.inVideoFrames(), 25u);
    insert.setInVideoTimecode(at25("09:59:59:24"));
    // One frame before the restripe timecode is not negative but wraps to the last frame of the
    // day: 24 times 3600 times 25, less 1, is 2159999.
    EXPECT_EQ(insert.inVideoFrames(), 24u * 3600 * 25 - 1);
    insert.setOutVideoTimecode(at25("10:00:04:00"));
    // The in point is moved back from the end of the day, so the duration is 100 less 25 frames,
    // which is 75 frames or three seconds.
    insert.setInVideoTimecode(at25("10:00:01:00"));
    EXPECT_EQ(insert.durationTimecode().toString(), "00:00:03:00");
    EXPECT_EQ(insert.inOutDuration(), "00:00:03:00");
}

TEST_F(EditPointSettingsTest, AnEqualPointIsIgnoredOnlyOnceAClipIsLoaded)
{
    QSignalSpy points(&insert, &InsertModeSettings::inVideoChanged);
    insert.setInVideoFrames(0, false, true);
    insert.setInVideoFrames(0, false, true);
    EXPECT_EQ(points.count(), 2); // no clip: the point never counts as set
    confirmClip();
    points.clear();
    // The second call differs only in its last argument and is still ignored. The single signal
    // therefore carries the false of the first call.
    insert.setInVideoFrames(9, false, false);
    insert.setInVideoFrames(9, false, true);
    ASSERT_EQ(points.count(), 1);
    EXPECT_FALSE(points[0][0].toBool());
}

TEST_F(EditPointSettingsTest, TheInPointMakesTheEditReadyAndThenEveryEditChangeAsksForAnUpdate)
{
    confirmClip();
    QSignalSpy updates(&insert, &InsertModeSettings::needUpdate);
    QSignalSpy readiness(&insert, &InsertModeSettings::readyChanged);
    insert.setInVideoFrames(10, false, true);
    EXPECT_TRUE(insert.ready());
    EXPECT_TRUE(insert.inAudioSet()); // follows the video in point
    // One in point asks for two updates but announces readiness once, so a listener of needUpdate
    // must bear being called more than once for one edit.
    EXPECT_EQ(updates.count(), 2);
    EXPECT_EQ(readiness.count(), 1);
    insert.setInsertTC(true);
    EXPECT_EQ(updates.count(), 3);
    insert.setVideoActive(false);
    insert.setAudioActive(false);
    // Readiness needs a track as well as the in point: with video and audio both off there is
    // nothing to insert, and later changes ask for no update.
    EXPECT_FALSE(insert.ready());
    updates.clear();
    insert.setInsertTC(false);
    EXPECT_EQ(updates.count(), 0);
}

TEST_F(EditPointSettingsTest, ClearsAndResetsOnlyTouchWhatTheyMust)
{
    confirmClip();
    // Frame 0 is also the value of a point that is not set, so only the mark tells them apart.
    // Clearing it changes the mark but not the frame, hence one signal and not two.
    insert.setInVideoFrames(0, false, true);
    QSignalSpy marks(&insert, &InsertModeSettings::inVideoSetChanged);
    QSignalSpy points(&insert, &InsertModeSettings::inVideoChanged);
    insert.clearInVideo();
    EXPECT_EQ(marks.count(), 1);
    EXPECT_EQ(points.count(), 0);
    insert.setInVideoFrames(5, false, true);
    marks.clear();
    points.clear();
    insert.clearInVideo();
    EXPECT_EQ(insert.inVideoFrames(), 0u);
    EXPECT_EQ(points.count(), 1);
    EXPECT_EQ(marks.count(), 1);

    insert.setTapeID("T1");
    insert.setUseSrcTC(true);
    // The reset is for a new clip: it drops the loaded flag, the source timecode choice and the
    // points, but keeps the tape ID.
    insert.reset(1, 2);
    EXPECT_EQ(insert.tapeID(), "T1");
    EXPECT_FALSE(insert.useSrcTC() || insert.fileLoaded() || insert.ready());
}

TEST_F(EditPointSettingsTest, GangedPointsGoToTheGang)
{
    insert.setGang(&gang);
    seek.setGang(&gang);
    insert.setInVideoFrames(12, false, true);
    // The restripe timecode is still zero and the base 30, so one second is sent to the gang as
    // frame 30.
    insert.setOutVideoTimecode(TessarayTimecode(std::string("00:00:01:00"), 30));
    insert.clearIn();
    // Without this mark the settings would send the clear on to the gang again, and the two could
    // call each other without end. The list below accordingly has no entry for it.
    insert.clearOutVideo(true); // the gang's own call back
    seek.setOutFrames(8);
    seek.clearIn();
    seek.clearOut(true);
    seek.setTcFromFile(false);
    EXPECT_EQ(gang.calls, (std::vector<std::string>{"insertIn 12", "insertOut 30", "clearInsertIn", "out 8",
                                                    "clearIn", "fromInput"}));
    // With a gang, the setters store nothing themselves. The frame 12 sent above has not arrived,
    // and tcFromFile is still true, until the gang calls back.
    EXPECT_EQ(insert.inVideoFrames(), 0u);
    EXPECT_EQ(seek.outFrames(), 0u);
    EXPECT_TRUE(seek.tcFromFile());
    // The same point again, now marked as coming from the gang, is stored instead of being sent
    // on.
    insert.setInVideoFrames(12, true, true);
    EXPECT_EQ(insert.inVideoFrames(), 12u);
}

TEST_F(EditPointSettingsTest, SeekPointsDefaultToTheClipsEnd)
{
    EXPECT_EQ(seek.in(), "00:00:00:00");
    EXPECT_FALSE(seek.inSet() || seek.outSet());
    EXPECT_EQ(seek.timebase(), 30);

    seek.setStartTimecode(at25("10:00:00:00"));
    seek.setInFrames(50);
    EXPECT_EQ(seek.in(), "10:00:02:00");
    seek.setClipDuration(at25("00:01:00:00"));
    // One minute at base 25 is 1500 frames. The new duration moves the in point from 50 to the
    // clip's end but leaves its mark on.
    EXPECT_EQ(seek.inFrames(), 1500u);
    EXPECT_TRUE(seek.inSet());
    QSignalSpy ins(&seek, &SeekModeSettings::inChanged);
    seek.setClipDuration(at25("00:01:00:00"));
    EXPECT_EQ(ins.count(), 0);
    seek.clearIn();
    // Clearing goes back to the end of the clip, not to frame 0 as in the insert settings.
    EXPECT_EQ(seek.inFrames(), 1500u);
    EXPECT_FALSE(seek.inSet());
    seek.setInFrames(1500);
    // A point at the default frame does not count as set, so 1500 leaves the mark off while 1499
    // turns it on.
    EXPECT_FALSE(seek.inSet());
    seek.setInFrames(1499);
    EXPECT_TRUE(seek.inSet());

    seek.setTcFromFile(false);
    QSignalSpy switches(&seek, &SeekModeSettings::tcFromFileChanged);
    seek.resetToTimecode();
    EXPECT_TRUE(seek.tcFromFile());
    // The reset restores the file timecode without announcing it, so whoever shows this property
    // has to read it again after calling resetToTimecode().
    EXPECT_EQ(switches.count(), 0);
    EXPECT_EQ(seek.inFrames(), 1500u);
    EXPECT_FALSE(seek.inSet());
}
