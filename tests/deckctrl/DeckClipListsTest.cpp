// The emulated deck as a clip server over a real clip database in a temporary folder, driven
// through the command handler: the clip list walked by name, a clip's duration, its user data
// stored in the take's row and read back, its thumbnail as PNG; and the queued clip, record
// name and segment commands on a fake channel.
#include "DeckReplyBytes.h"
#include "FakeDeckChannel.h"

#include "../support/FakeAttachedDrives.h"
#include "../support/LogCapture.h"
#include "../support/QtApplication.h"
#include "../support/TempFolder.h"
#include "deckctrl/TessarayAmpCmdHandlerImpl.h"
#include "deckctrl/TessarayCtrlDevice.h"
#include "library/TessarayDriveDB.h"
#include "utils/MediaCodes.h"
#include "utils/PathHelpers.h"
#include "utils/Syscfg.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

Bytes field(const std::string& s)
{
    Bytes bytes{uint8_t(s.size() >> 8), uint8_t(s.size())};
    bytes.insert(bytes.end(), s.begin(), s.end());
    return bytes;
}

class DeckClipListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureQtApplication();
        ASSERT_TRUE(db.open(folder / "tessaray.db"));
        AttachedDrive drive;
        drive.letter = 'e';
        drive.rootPath = "e:\\";
        drive.label = "MEDIA";
        drive.diskSerial = "WD-1";
        attached.byPosition = {{1, drive}};
        db.setAttachedDrives(&attached);
        db.syncDrives();
        pathId = db.addPath("E:\\Project\\", db.getDriveId('e'));
        ASSERT_NE(pathId, 0);
        device.enable();
    }

    TYDbTakeInfo addTake(const std::string& name, int32_t fps = TsyRate::Fps25, int64_t durationFrames = 255)
    {
        TYDbTakeInfo take;
        take.name = name;
        take.path_id = pathId;
        take.fps = fps;
        take.resolution = TsyResolution::HD1080p;
        take.durationFrames = durationFrames;
        EXPECT_TRUE(db.saveTake(take, false));
        return take;
    }
    std::string fullName(const std::string& name) { return db.getLivePathName(pathId) + name; }
    Bytes send(int key, const Bytes& data = {})
    {
        Bytes reply;
        handler.handleCommand(key, data.size(), data.data(), reply);
        return reply;
    }

    TempFolder folder;
    FakeAttachedDrives attached;
    TessarayDriveDB db;
    int64_t pathId = 0;
    FakeDeckChannel::Scene scene;
    TessarayCtrlDevice device{std::make_unique<FakeDeckChannel>(scene), &db, TessarayCtrlDevice::TcpInterface, 0x20A1, 8};
    TessarayAmpCmdHandlerImpl handler{device};
};

TEST_F(DeckClipListsTest, TheClipListWalksTheTakesOfThePresentDrivesByFullName)
{
    addTake("A001.mov");
    addTake("A002.mov");
    ASSERT_EQ(fullName("A001.mov").substr(1), ":\\Project\\A001.mov");

    EXPECT_EQ(send(0xA026), (Bytes{0x82, 0x26, 0x00, 0x02, 0x00, 0x02}));
    const auto named = [](uint8_t cmd2, const std::string& name) {
        Bytes reply{0x8A, cmd2, 0x00, uint8_t(name.size() + 2)};
        const Bytes inner = field(name);
        reply.insert(reply.end(), inner.begin(), inner.end());
        return reply;
    };
    EXPECT_EQ(send(0xA214), named(0x14, fullName("A001.mov")));
    EXPECT_EQ(send(0xA215), named(0x14, fullName("A002.mov")));
    EXPECT_EQ(send(0xA215), (Bytes{0x80, 0x14}));
    EXPECT_EQ(send(0xA22E), named(0x2E, "MEDIA"));

    attached.byPosition.clear();
    db.setAttachedDrives(&attached);
    LogCapture log;
    EXPECT_EQ(send(0xA214), (Bytes{0x80, 0x14}));
    EXPECT_NE(log.text().find("found 0 clips in current playback folder"), std::string::npos);
}

// Two connections list the clips from their own threads, each through a database connection
// of its own.
TEST_F(DeckClipListsTest, TwoThreadsListTheClipsAtOnce)
{
    addTake("A001.mov");
    addTake("A002.mov");
    const std::string first = fullName("A001.mov");
    const auto walk = [&] {
        int right = 0;
        for (int i = 0; i < 20; ++i) {
            uint16_t count = 0;
            std::string name;
            device.idCountRequest(count);
            right += count == 2 && device.getIdName(0, name) == 0 && name == first;
        }
        return right;
    };
    int other = 0;
    std::thread thread([&] { other = walk(); });
    const int mine = walk();
    thread.join();
    EXPECT_EQ(mine, 20);
    EXPECT_EQ(other, 20);
}

// The duration in BCD, frames halved at 50 and 60; the name is found in any letter case.
TEST_F(DeckClipListsTest, IdDurationGivesTheTakesDurationAtItsRate)
{
    const struct {
        const char* name;
        int32_t fps;
        int64_t frames;
        Bytes reply;
    } rows[] = {
        {"a25.mov", TsyRate::Fps25, 255, {0x84, 0x17, 0x05, 0x10, 0x00, 0x00}},
        {"a50.mov", TsyRate::Fps50, 3000 * 50 + 10, {0x84, 0x17, 0x05, 0x00, 0x50, 0x00}},
        {"a24.mov", TsyRate::Fps24, 24 * 3600 + 23, {0x84, 0x17, 0x23, 0x00, 0x00, 0x01}},
    };
    for (const auto& row : rows)
        addTake(row.name, row.fps, row.frames);
    send(0xA026);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string upper = fullName(row.name);
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(send(0xA217, field(upper)), row.reply);
    }
    EXPECT_EQ(send(0xA217, field("E:\\Project\\none.mov")), (Bytes{0x80, 0x17}));
}

TEST_F(DeckClipListsTest, ClipDataSetThenGetRoundTripsThroughTheTakesRow)
{
    const TYDbTakeInfo take = addTake("A001.mov");
    send(0xA026);
    Bytes set = field(fullName("A001.mov"));
    set.insert(set.end(), {1, 'k', 0, 3, 0x0A, 0xFF, 0x00});
    EXPECT_EQ(send(0xAA08, set), (Bytes{0x8A, 0x08, 0x00, 0x00}));
    std::map<std::string, QVariant> meta;
    ASSERT_TRUE(db.getMeta(take.id, meta));
    EXPECT_EQ(meta["k"].toString().toStdString(), "0AFF");

    Bytes get{'E'};
    const Bytes name = field(fullName("A001.mov"));
    get.insert(get.end(), name.begin(), name.end());
    const Bytes reply = send(0xAA13, get);
    ASSERT_GE(reply.size(), 4u);
    EXPECT_EQ(Bytes(reply.end() - 4, reply.end()), (Bytes{0x00, 0x02, 0x0A, 0xFF}));

    ASSERT_TRUE(db.setMeta(take.id, "k", QString("0G")));
    LogCapture log;
    EXPECT_EQ(send(0xAA13, get), (Bytes{0x80, 0x13}));
    EXPECT_NE(log.text().find("Invalid character: G (0x47) in uuid string"), std::string::npos);
}

TEST_F(DeckClipListsTest, TheThumbnailIsAPngOf128Lines)
{
    const TYDbTakeInfo take = addTake("A001.mov");
    addTake("A002.mov");
    QImage picture(512, 256, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(db.setThumbnail({take.id, picture}));
    send(0xA026);

    const Bytes reply = send(0xA209, field(fullName("A001.mov")));
    ASSERT_GT(reply.size(), 15u);
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 2), (Bytes{0x82, 0x09}));
    const Bytes signature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_EQ(Bytes(reply.begin() + 7, reply.begin() + 15), signature);
    const QImage read = QImage::fromData(reply.data() + 7, int(reply.size() - 7), "PNG");
    EXPECT_EQ(read.height(), 128);
    EXPECT_EQ(read.width(), 256);

    LogCapture log;
    EXPECT_EQ(send(0xA209, field(fullName("A002.mov"))), (Bytes{0x80, 0x09}));
    EXPECT_NE(log.text().find("cannot get thumbnail for"), std::string::npos);
    EXPECT_EQ(send(0xA209), (Bytes{0x80, 0x09}));
    scene.livePicture = "live";
    EXPECT_EQ(send(0xA209), (Bytes{0x82, 0x09, 0x00, 0x07, 0x02, 0x00, 0x04, 'l', 'i', 'v', 'e'}));
}

// By its stored file name, or by the plain ID a record command named its take by; the player
// opens it by its stored file name either way.
TEST_F(DeckClipListsTest, AClipLoadedByNameBecomesThePlaylist)
{
    addTake("A001.mov");
    addTake("AMPREC1.mxf");
    const std::string name = fullName("A001.mov");
    const struct {
        const char* what;
        DeckChannel::Page page;
        bool recording;
        std::string clip;
        std::vector<std::string> calls;
    } rows[] = {
        {"play page", DeckChannel::Page::Playback, false, name,
         {"unloadPlayback", "setPlaylistClip(A001.mov, " + name + ")", "loadPlaylistSelection"}},
        {"record page", DeckChannel::Page::Capture, false, name,
         {"setPlaylistClip(A001.mov, " + name + ")", "switchToPlaybackView"}},
        {"record page while recording", DeckChannel::Page::Capture, true, name, {}},
        {"plain ID", DeckChannel::Page::Playback, false, "amprec1",
         {"unloadPlayback", "setPlaylistClip(AMPREC1.mxf, " + fullName("AMPREC1.mxf") + ")", "loadPlaylistSelection"}},
        {"unknown clip", DeckChannel::Page::Playback, false, "E:\\Project\\..\\A001.mov", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        scene.page = row.page;
        scene.capture.recording = row.recording;
        device.inPresetClip(row.clip);
        scene.calls.clear();
        device.tick();
        EXPECT_EQ(scene.calls, row.calls);
    }
}

// Names and tape id wait for the next recording, which takes them once; a segment break with
// names takes its own and leaves them waiting.
TEST_F(DeckClipListsTest, RecordNamesGoWithTheNextRecordingOnce)
{
    scene.page = DeckChannel::Page::Capture;
    scene.capture.present = scene.capture.loaded = scene.capture.streaming = true;
    const auto run = [&](const std::vector<Bytes>& commands) {
        for (const Bytes& command : commands) {
            Bytes reply;
            handler.handleCommand(command[0] << 8 | command[1], command.size() - 2, command.data() + 2, reply);
        }
        scene.calls.clear();
        device.tick();
        std::vector<std::string> calls;
        for (const std::string& call : scene.calls) {
            if (call.find("Overrides") != std::string::npos || call.find("segmentBreak") != std::string::npos ||
                call == "startRecord")
                calls.push_back(call);
        }
        return calls;
    };
    Bytes cueUp{0xAA, 0x02};
    for (const Bytes& part : {field("M"), field("?")})
        cueUp.insert(cueUp.end(), part.begin(), part.end());
    Bytes tape{0xAA, 0x06};
    const Bytes tapeName = field("T");
    tape.insert(tape.end(), tapeName.begin(), tapeName.end());
    const Bytes record{0x20, 0x02};
    EXPECT_EQ(run({cueUp, tape, record}), (std::vector<std::string>{"recordWithOverrides(M, -, T)"}));
    scene.capture.recording = true;
    Bytes segbreak{0xAA, 0x33};
    const Bytes exec = field("segbreak A|B|tapeid=X");
    segbreak.insert(segbreak.end(), exec.begin(), exec.end());
    EXPECT_EQ(run({cueUp, segbreak}), (std::vector<std::string>{"segmentBreakWithOverrides(A, B, X)"}));
    EXPECT_EQ(run({record}), (std::vector<std::string>{"segmentBreakWithOverrides(M, -, )"}));
    Bytes plain{0xAA, 0x33};
    const Bytes bare = field("segbreak");
    plain.insert(plain.end(), bare.begin(), bare.end());
    EXPECT_EQ(run({plain}), (std::vector<std::string>{"segmentBreak"}));
    scene.capture.recording = false;
    EXPECT_EQ(run({record}), (std::vector<std::string>{"startRecord"}));
}

// A take without segment numbers can only break into files named anew, one for each encoder: a
// break or a RECORD while recording that names none gets a NAK, reaches nothing, and leaves the
// names and tape id waiting; one that names the files is acknowledged and carried out.
TEST_F(DeckClipListsTest, ABreakThatNamesNoNewFileOfATakeWithoutSegmentsIsRefused)
{
    scene.page = DeckChannel::Page::Capture;
    scene.capture.present = scene.capture.loaded = scene.capture.streaming = scene.capture.recording = true;
    scene.capture.segmentNaming.encoders = {0};
    const auto command = [](Bytes key, const std::string& text) {
        const Bytes data = field(text);
        key.insert(key.end(), data.begin(), data.end());
        return key;
    };
    const auto run = [&](const Bytes& cmd) {
        device.tick(); // the device sees what the commands before left
        scene.calls.clear();
        Bytes reply;
        handler.handleCommand(cmd[0] << 8 | cmd[1], cmd.size() - 2, cmd.data() + 2, reply);
        device.tick();
        std::vector<std::string> calls;
        std::copy_if(scene.calls.begin(), scene.calls.end(), std::back_inserter(calls), [](const std::string& call) {
            return call.find("segmentBreak") != std::string::npos || call.find("Overrides") != std::string::npos;
        });
        return std::make_pair(reply, calls);
    };
    using Calls = std::vector<std::string>;
    const Bytes record{0x20, 0x02};
    EXPECT_EQ(run(command({0xAA, 0x33}, "segbreak")), std::make_pair(kNak, Calls{}));
    EXPECT_EQ(run(command({0xAA, 0x33}, "segbreak |B|tapeid=X")), std::make_pair(kNak, Calls{}));
    EXPECT_EQ(run(command({0xAA, 0x06}, "T")).first, kAck);
    EXPECT_EQ(run(record), std::make_pair(kNak, Calls{}));
    EXPECT_EQ(run(command({0xAA, 0x33}, "segbreak A")),
              std::make_pair(kAck, Calls{"segmentBreakWithOverrides(A, -, )"}));
    Bytes cueUp{0xAA, 0x02};
    for (const Bytes& part : {field("M"), field("?")})
        cueUp.insert(cueUp.end(), part.begin(), part.end());
    EXPECT_EQ(run(cueUp).first, kAck);
    EXPECT_EQ(run(record), std::make_pair(kAck, Calls{"segmentBreakWithOverrides(M, -, T)"}));
    scene.capture.segmentNaming.numbered = true; // segment numbers tell the next files apart
    EXPECT_EQ(run(command({0xAA, 0x33}, "segbreak")), std::make_pair(kAck, Calls{"segmentBreak"}));
}

// A record name names the take's files: one that cannot stand as a plain file name, or any on
// a channel that cannot record, gets a NAK and leaves the next recording as it was.
TEST_F(DeckClipListsTest, ARecordNameThatCannotNameAFileIsRefused)
{
    scene.capture.present = scene.capture.loaded = scene.capture.streaming = true;
    const struct {
        const char* what;
        std::string name;
        DeckChannel::Page page;
        bool accepted;
    } rows[] = {
        {"plain", "AMPREC1", DeckChannel::Page::Capture, true},
        {"with a folder", "sub/AMPREC1", DeckChannel::Page::Capture, false},
        {"with a drive", "E:AMPREC1", DeckChannel::Page::Capture, false},
        {"parent", "..", DeckChannel::Page::Capture, false},
        {"too long", std::string(kMaxClipIdLength + 1, 'x'), DeckChannel::Page::Capture, false},
        {"no record page", "AMPREC1", DeckChannel::Page::Other, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        scene.page = row.page;
        device.tick(); // the device sees the page
        for (const uint8_t cmd1 : {uint8_t(0xAA), uint8_t(0xAE)}) {
            Bytes command{cmd1, 0x02};
            const Bytes name = field(row.name);
            command.insert(command.end(), name.begin(), name.end());
            Bytes reply;
            handler.handleCommand(command[0] << 8 | command[1], command.size() - 2, command.data() + 2, reply);
            EXPECT_EQ(reply, row.accepted ? kAck : kNak);
        }
        scene.page = DeckChannel::Page::Capture;
        scene.calls.clear();
        const Bytes record{0x20, 0x02};
        Bytes reply;
        handler.handleCommand(record[0] << 8 | record[1], 0, record.data() + 2, reply);
        device.tick();
        const std::string expected = row.accepted ? "recordWithOverrides(" + row.name + ", -, )" : "startRecord";
        EXPECT_NE(std::find(scene.calls.begin(), scene.calls.end(), expected), scene.calls.end()) << expected;
        scene.capture.recording = false;
    }
}

// A take named by a record command's plain ID is found by that ID, in any letter case, as well
// as by its stored file name; the latest take of a name is the one found.
TEST_F(DeckClipListsTest, ATakeIsFoundByThePlainIdItWasRecordedUnder)
{
    addTake("AMPREC1.mov", TsyRate::Fps25, 10);
    addTake("AMPREC1.mxf", TsyRate::Fps25, 20);
    addTake("OTHER.mov");
    const struct {
        std::string id;
        int32_t result;
        int64_t durationFrames;
    } rows[] = {
        {"AMPREC1", 0, 20}, {"amprec1.mov", 0, 10}, {fullName("AMPREC1.mov"), 0, 10},
        {"AMPREC2", -3, 0}, {"E:AMPREC1", -3, 0},   {"Project\\AMPREC1", -3, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        ClipInfoRecord info;
        ASSERT_EQ(device.getClipInfo(row.id, info), row.result);
        if (row.result == 0) {
            EXPECT_EQ(TessarayTimecode(info.duration, 25).toFrames(25), row.durationFrames);
        }
    }
}

// The record's codes from the take's codec, resolution and rate; at 59.94 progressive with
// drop-frame timecode the frames are halved and the flag set.
TEST_F(DeckClipListsTest, TheClipInfoRecordCodesTheTakesFormat)
{
    const struct {
        const char* name;
        int32_t codec, resolution, fps;
        int64_t interlaced, dropframe, startFrames;
        int32_t codecCode, formatCode;
        uint8_t flags;
        TessarayTimecodeValue start;
    } rows[] = {
        {"prores.mov", TsyCodec::ProRes, TsyResolution::HD1080p, TsyRate::Fps25, 0, 0, 25 * 3600 + 3, 0xA0, 102, 0,
         TessarayTimecode(1, 0, 0, 3, false, 25).value()},
        {"dnxhr.mxf", TsyCodec::DNxHR, TsyResolution::HD1080i, TsyRate::Fps50, 1, 0, 0, 0x90, 9, 0,
         TessarayTimecode().value()},
        {"xavc.mxf", TsyCodec::XAVC, TsyResolution::HD720p, TsyRate::Fps59_94, 0, 1, 61, 0xD0, 2, 0x10,
         TessarayTimecode(0, 0, 1, 0, true, 30).value()},
        {"dv.mov", TsyCodec::DV, TsyResolution::PAL, TsyRate::Fps25, 1, 0, 0, 0xB0, 1, 0, TessarayTimecode().value()},
    };
    for (const auto& row : rows) {
        TYDbTakeInfo take;
        take.name = row.name;
        take.path_id = pathId;
        take.codec = row.codec;
        take.resolution = row.resolution;
        take.fps = row.fps;
        take.interlaced = row.interlaced;
        take.dropframe = row.dropframe;
        take.startTimecodeFrames = row.startFrames;
        take.audioChannels = 4;
        ASSERT_TRUE(db.saveTake(take, false));
    }
    device.setStatusBits(10, 0x01);
    uint16_t count = 0;
    device.idCountRequest(count);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ClipInfoRecord info;
        ASSERT_EQ(device.getClipInfo(fullName(row.name), info), 0);
        EXPECT_EQ(info.codecCode, row.codecCode);
        EXPECT_EQ(info.videoFormatCode, row.formatCode);
        EXPECT_EQ(info.flags, row.flags);
        EXPECT_EQ(info.audioChannels, 4);
        EXPECT_EQ(TessarayTimecode(info.startTimecode, 30).toString(), TessarayTimecode(row.start, 30).toString());
        EXPECT_EQ(info.startTimecode.dropFrame, row.start.dropFrame);
    }
    TessarayAmpStatusBytes status;
    device.getStatus(status);
    EXPECT_EQ(status.testBits(10, 0x01), 0);
}

// The project's object with the global settings added as its last member; the project file is
// looked for in the project store only.
TEST_F(DeckClipListsTest, AProjectsSettingsCarryTheGlobalSettings)
{
    WorkingFolderScope scope(folder.path());
    std::string json;
    EXPECT_EQ(device.getProjectConfig("P", json), -11);
    const std::string projects = folder / "projects";
    std::filesystem::create_directories(projects + "/" + getSyscfg());
    const auto write = [](const std::string& path, const std::string& text) {
        std::ofstream(path) << text;
    };
    write(projects + "/global_settings.json", "{\"g\": 1}");
    write(projects + "/" + getSyscfg() + "/P.json", "{\"a\": 2}\n");
    ASSERT_EQ(device.getProjectConfig("P", json), 0);
    EXPECT_EQ(json, "{\"a\": 2 ,\"global_settings\": {\"g\": 1}}");
    ASSERT_EQ(device.getProjectConfig("missing", json), 0);
    EXPECT_EQ(json, " ,\"global_settings\": {\"g\": 1}}");
    write(folder / "secret.json", "{\"s\": 3}");
    ASSERT_EQ(device.getProjectConfig("../../secret", json), 0);
    EXPECT_EQ(json.find("\"s\""), std::string::npos);
}

// Only a project the clip database holds is assigned; the list walks the current mode's.
TEST_F(DeckClipListsTest, ProjectsAreListedAndAssignedFromTheClipDatabase)
{
    WorkingFolderScope scope(folder.path());
    TYInt64 a = 0, b = 0;
    ASSERT_TRUE(db.addProjectNamed("A", a));
    ASSERT_TRUE(db.addProjectNamed("B", b));
    EXPECT_EQ(send(0xA234), (Bytes{0x8A, 0x34, 0x00, 0x01, 'A'}));
    EXPECT_EQ(send(0xA235), (Bytes{0x8A, 0x35, 0x00, 0x01, 'B'}));
    EXPECT_EQ(send(0xA235), (Bytes{0x80, 0x35}));

    const struct {
        const char* name;
        std::vector<std::string> calls;
        std::string logged;
    } rows[] = {
        {"B", {"setProjectId(" + std::to_string(b) + ")"}, "AmpDevice[2]: changed project to 'B'"},
        {"Z", {}, "AmpDevice[2]: invalid project 'Z'"},
        {"project", {}, "AmpDevice[2]: project 'project' is assigned already"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(send(0xA03B, field(row.name)), kAck);
        scene.calls.clear();
        LogCapture log;
        device.tick();
        EXPECT_EQ(scene.calls, row.calls);
        EXPECT_NE(log.text().find(row.logged), std::string::npos) << log.text();
    }
}

TEST(DeckClipListsWithoutDatabase, ListsAreEmptyAndClipsUnknown)
{
    FakeDeckChannel::Scene scene;
    TessarayCtrlDevice device(std::make_unique<FakeDeckChannel>(scene), nullptr, TessarayCtrlDevice::SerialInterface,
                              0x20A1, 8);
    uint16_t count = 9;
    EXPECT_EQ(device.idCountRequest(count), 0);
    EXPECT_EQ(count, 0);
    std::string name;
    EXPECT_EQ(device.getIdName(0, name), -4);
    ClipInfoRecord info;
    EXPECT_EQ(device.getClipInfo("x", info), -3);
    std::vector<ClipUserDataItem> items;
    EXPECT_EQ(device.getClipUserData("x", items, {}), -3);
    EXPECT_EQ(device.setClipData("x", {{"k", {1}}}), -3);
    EXPECT_EQ(device.listFirstProject(name), -12);
}

} // namespace
