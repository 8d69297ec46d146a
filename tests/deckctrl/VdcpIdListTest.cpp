#include "deckctrl/TessarayVdcpSlaveCommPort.h"

#include "library/TessarayDriveDB.h"

#include "../support/FakeAttachedDrives.h"
#include "../support/LogCapture.h"
#include "../support/QtApplication.h"
#include "../support/TempFolder.h"
#include "VdcpFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

AttachedDrive vdcpDisk(char letter, const std::string& serial)
{
    AttachedDrive drive;
    drive.letter = letter;
    drive.rootPath = std::string{letter, ':', '\\'};
    drive.diskSerial = serial;
    return drive;
}

// The clip database in a temporary folder with the drives E: and F: attached, then F: taken away.
class VdcpIdListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureQtApplication();
        ASSERT_TRUE(db.open(folder / "tessaray.db"));
        db.setAttachedDrives(&attached);
        attached.byPosition = {{1, vdcpDisk('e', "WD-1")}, {2, vdcpDisk('f', "WD-2")}};
        db.syncDrives();
    }
    // A take in the folder \clips\ of the drive; its ID is "e:\clips\" and the name.
    void addTake(char letter, const std::string& name, TessarayFramerate_t fps = TsyRate::Fps25,
                 int64_t durationFrames = 0)
    {
        TYDbTakeInfo take;
        take.name = name;
        take.path_id = db.addPath(std::string{letter, ':'} + "\\clips\\" + name, db.getDriveId(letter));
        take.fps = fps;
        take.durationFrames = durationFrames;
        ASSERT_TRUE(db.saveTake(take, false)) << name;
    }
    VdcpBytes reply(const VdcpBytes& body) { return port.exchange(vdcpFrame(body)); }
    // The error bytes, which the read clears.
    VdcpBytes errorBytes()
    {
        const VdcpBytes status = reply({0x30, 0x05, 0x04});
        return VdcpBytes(status.begin() + 5, status.end() - 1);
    }

    TempFolder folder;
    FakeAttachedDrives attached;
    TessarayDriveDB db;
    FakeVdcpPortMgr portMgr;
    WireVdcpCommPort port{&portMgr, &db};
};

TEST_F(VdcpIdListTest, IdListAndIdNextWalkTheTakesOfTheAttachedDrivesInBatches)
{
    const std::string names[] = {std::string(31, 'a'), std::string(31, 'b'), std::string(31, 'c')};
    for (const std::string& name : names)
        addTake('e', name);
    addTake('f', "elsewhere.mov");
    attached.byPosition.erase(2);
    const std::string ids[] = {"e:\\clips\\" + names[0], "e:\\clips\\" + names[1], "e:\\clips\\" + names[2]};

    // Two IDs of 40 characters fill 82 of the 96 bytes; the third waits for ID NEXT.
    const VdcpBytes firstBatch =
        vdcpFrame(vdcpJoined({{0xB0, 0x91, 0x00, 0x01}, vdcpExtendedId(ids[0]), vdcpExtendedId(ids[1])}));
    EXPECT_EQ(reply({0xB0, 0x11}), firstBatch);
    EXPECT_EQ(reply({0xB0, 0x02}), vdcpFrame(vdcpJoined({{0xB0, 0x82, 0x00, 0x00}, vdcpExtendedId(ids[2])})));
    EXPECT_EQ(reply({0xB0, 0x02}), vdcpFrame({0xB0, 0x82, 0x00, 0x00}));
    // A new list starts again from the first.
    EXPECT_EQ(reply({0xB0, 0x11}), firstBatch);
    // Standard IDs cannot carry the list.
    EXPECT_EQ(reply({0x30, 0x11}), vdcpFrame({0x30, 0x91, 0x00, 0x00}));
}

// Every listing after the first: a standard one carries no extended ID and leaves nothing to
// go on with, a new take joins the next list, and a controller that comes after another starts
// with no list of the one before.
TEST_F(VdcpIdListTest, EveryListingStartsFromTheFirstTakeThereIsNow)
{
    std::vector<std::string> ids;
    for (const char letter : {'a', 'b', 'c'}) {
        addTake('e', std::string(31, letter));
        ids.push_back("e:\\clips\\" + std::string(31, letter));
    }
    const auto batch = [&](uint8_t cmd2, uint8_t left, std::vector<std::string> batchIds) {
        VdcpBytes body = {0xB0, cmd2, 0x00, left};
        for (const std::string& id : batchIds)
            body = vdcpJoined({body, vdcpExtendedId(id)});
        return vdcpFrame(body);
    };
    const VdcpBytes standardNone = vdcpFrame({0x30, 0x82, 0x00, 0x00});

    EXPECT_EQ(reply({0xB0, 0x11}), batch(0x91, 1, {ids[0], ids[1]}));
    EXPECT_EQ(reply({0x30, 0x02}), standardNone) << "a standard ID NEXT";
    EXPECT_EQ(reply({0xB0, 0x02}), batch(0x82, 0, {ids[2]})) << "the extended walk goes on";
    EXPECT_EQ(reply({0xB0, 0x11}), batch(0x91, 1, {ids[0], ids[1]}));
    EXPECT_EQ(reply({0x30, 0x11}), vdcpFrame({0x30, 0x91, 0x00, 0x00}));
    EXPECT_EQ(reply({0xB0, 0x02}), batch(0x82, 0, {})) << "a standard ID LIST ends the extended walk";

    addTake('e', std::string(31, 'd'));
    ids.push_back("e:\\clips\\" + std::string(31, 'd'));
    EXPECT_EQ(reply({0xB0, 0x11}), batch(0x91, 2, {ids[0], ids[1]}));
    port.controllerGone();
    EXPECT_EQ(reply({0xB0, 0x02}), batch(0x82, 0, {})) << "the next controller";
    EXPECT_EQ(reply({0xB0, 0x11}), batch(0x91, 2, {ids[0], ids[1]}));
    EXPECT_EQ(reply({0xB0, 0x02}), batch(0x82, 0, {ids[2], ids[3]}));
}

TEST_F(VdcpIdListTest, AnIdTooLongForABatchIsCutTo95Characters)
{
    addTake('e', std::string(100, 'n'));
    LogCapture log;
    const std::string cut = ("e:\\clips\\" + std::string(100, 'n')).substr(0, 95);
    EXPECT_EQ(reply({0xB0, 0x11}), vdcpFrame(vdcpJoined({{0xB0, 0x91, 0x00, 0x00}, vdcpExtendedId(cut)})));
    EXPECT_NE(log.text().find("too long, will be truncated to 95 chars"), std::string::npos);
}

struct VdcpLookupCase {
    const char* name;
    VdcpBytes body;
    VdcpBytes reply; // the reply frame's body
    VdcpBytes errors;
};

TEST_F(VdcpIdListTest, SizeAndExistenceOfAnIdComeFromTheDatabase)
{
    addTake('e', "one.mov", TsyRate::Fps25, 25 * 60 + 5);
    addTake('e', "fifty.mov", TsyRate::Fps50, 2 * 50 + 5);
    reply({0xB0, 0x11});
    errorBytes();
    const VdcpBytes none = {0x00, 0x00, 0x00};
    const VdcpBytes unsupported = {0x80, 0x00, 0x00};
    const VdcpBytes notFound = {0x00, 0x01, 0x00};
    const VdcpBytes one = vdcpExtendedId("e:\\clips\\one.mov");
    const VdcpBytes standardId = {'O', 'N', 'E', '.', 'M', 'O', 'V', ' '};
    const VdcpLookupCase cases[] = {
        {"size", vdcpJoined({{0xB0, 0x14}, one}), {0xB0, 0x94, 0x05, 0x00, 0x01, 0x00}, none},
        // At 50 frames a second the frames field counts pairs.
        {"size at 50", vdcpJoined({{0xB0, 0x14}, vdcpExtendedId("e:\\clips\\fifty.mov")}),
         {0xB0, 0x94, 0x02, 0x02, 0x00, 0x00}, none},
        {"size of an unknown ID", vdcpJoined({{0xB0, 0x14}, vdcpExtendedId("e:\\clips\\none.mov")}),
         {0xB0, 0x94, 0x00, 0x00, 0x00, 0x00}, notFound},
        {"size of a standard ID", vdcpJoined({{0x30, 0x14}, standardId}), {0x30, 0x94, 0x00, 0x00, 0x00, 0x00},
         unsupported},
        {"size of an ID cut short", {0xB0, 0x14, 0x09, 'e'}, {0xB0, 0x94, 0x00, 0x00, 0x00, 0x00}, none},
        {"request", vdcpJoined({{0xB0, 0x16}, one}), {0xB0, 0x96, 0x01}, none},
        {"request of an unknown ID", vdcpJoined({{0xB0, 0x16}, vdcpExtendedId("e:\\clips\\ONE.MOV")}),
         {0xB0, 0x96, 0x00}, none},
        // The plain ID a record initialisation named the take by finds it as well.
        {"request by the plain ID", vdcpJoined({{0xB0, 0x16}, vdcpExtendedId("ONE")}), {0xB0, 0x96, 0x01}, none},
        {"size by the plain ID", vdcpJoined({{0xB0, 0x14}, vdcpExtendedId("one.mov")}),
         {0xB0, 0x94, 0x05, 0x00, 0x01, 0x00}, none},
        {"request of an unknown plain ID", vdcpJoined({{0xB0, 0x16}, vdcpExtendedId("two")}), {0xB0, 0x96, 0x00},
         none},
        {"request of a standard ID", vdcpJoined({{0x30, 0x16}, standardId}), {0x30, 0x96, 0x00}, unsupported},
        {"request of an ID cut short", {0xB0, 0x16, 0x09, 'e'}, {0xB0, 0x96, 0x00}, notFound},
        {"IDs added", {0xB0, 0x18}, {0xB0, 0x98, 0x00, 0x00}, unsupported},
        {"IDs deleted", {0xB0, 0x19}, {0xB0, 0x99, 0x00, 0x00}, unsupported},
    };
    for (const VdcpLookupCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(reply(row.body), vdcpFrame(row.reply));
        EXPECT_EQ(errorBytes(), row.errors);
    }
}

// The reader thread of a transport runs every lookup; a take that joined the database after the
// list was read is found there, over that thread's own connection.
TEST_F(VdcpIdListTest, ATakeAddedLaterIsFoundFromTheReaderThread)
{
    addTake('e', "later.mov");
    const VdcpBytes later = vdcpExtendedId("e:\\clips\\later.mov");
    VdcpBytes requested;
    VdcpBytes errors;
    std::thread reader([&] {
        requested = reply(vdcpJoined({{0xB0, 0x16}, later}));
        reply({0x30, 0x01, 0x81, 0x00});
        reply({0x20, 0x22, 0x81});
        errorBytes();
        reply(vdcpJoined({{0xA0, 0x23}, later, {0x00, 0x00, 0x01, 0x00}}));
        errors = errorBytes();
    });
    reader.join();
    EXPECT_EQ(requested, vdcpFrame({0xB0, 0x96, 0x01}));
    // A record initialisation must name a new clip.
    EXPECT_EQ(errors, (VdcpBytes{0x00, 0x04, 0x00}));
    EXPECT_TRUE(portMgr.port(-1).posted.empty());
}

} // namespace
