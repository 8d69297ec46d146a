#include "system/GarminReceiver.h"

#include "system/GarminReplayTransport.h"
#include "utils/GpsPosition.h"

#include "FakeGarminReceiver.h"

#include "../support/LogCapture.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "../support/Waiting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using Script = std::deque<std::vector<FakeGarminPacket>>;

FakeGarminPacket position(double latitude, double longitude, float altitude = 12.5f, int16_t fix = 3)
{
    return garminApp(kGarminPositionData, garminPositionData(latitude, longitude, altitude, fix));
}

struct Rig {
    std::shared_ptr<FakeGarminState> state = std::make_shared<FakeGarminState>();
    GarminReceiver receiver{std::make_unique<FakeGarminTransport>(state)};
};

size_t countOf(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST(GarminPacket, EncodesHeaderDataAndOnePaddingByte)
{
    const std::vector<uint8_t> expected{20, 0, 0, 0, 10, 0, 0, 0, 4, 0, 0, 0, 49, 0, 0, 0, 0};
    EXPECT_EQ(encodeGarminPacket(garminCommandPacket(kGarminCommandStartPositionData)), expected);
    EXPECT_EQ(encodeGarminPacket({kGarminUsbLayer, kGarminStartSession, {}}).size(), 13u);
}

TEST(GarminPacket, DecodesOnlyWhatTheBytesHold)
{
    const std::vector<uint8_t> packet{20, 0, 0, 0, 51, 0, 0, 0, 3, 0, 0, 0, 7, 8, 9, 0xEE};
    struct Case {
        size_t size;
        bool decodes;
    } cases[] = {{0, false}, {11, false}, {12, false}, {14, false}, {15, true}, {16, true}};
    for (const Case& c : cases) {
        const std::optional<GarminPacket> decoded = decodeGarminPacket(packet.data(), c.size);
        ASSERT_EQ(decoded.has_value(), c.decodes) << c.size;
        if (decoded) {
            EXPECT_EQ(decoded->type, 20);
            EXPECT_EQ(decoded->id, 51);
            EXPECT_EQ(decoded->data, (std::vector<uint8_t>{7, 8, 9}));
        }
    }
    // A data size near the top of its range must not wrap the check.
    const std::vector<uint8_t> huge{20, 0, 0, 0, 51, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1};
    EXPECT_FALSE(decodeGarminPacket(huge.data(), huge.size()));
    EXPECT_FALSE(decodeGarminPosition(std::vector<uint8_t>(kGarminPositionRecordSize - 1)));
}

TEST(GarminReceiver, OpensASessionAndCompletesAPositionFromEitherOrderOfThePair)
{
    const double quarter = std::numbers::pi / 4;
    const double east = -std::numbers::pi / 36; // -5 degrees
    struct Case {
        const char* name;
        std::vector<FakeGarminPacket> answer;
        const char* logged;
        int requests;
    } cases[] = {
        {"satellites first", {garminSatellites(), position(quarter, east)}, nullptr, 1},
        {"position first", {position(quarter, east), garminSatellites()}, nullptr, 1},
        {"position sent in bulk", {garminSatellites(), garminApp(kGarminPositionData, garminPositionData(quarter, east, 12.5f, 3), true)}, nullptr, 1},
        {"other layer between", {position(quarter, east), {{kGarminUsbLayer, 77, {}}}, garminSatellites()}, nullptr, 1},
        {"unknown id after position", {position(quarter, east), garminApp(99, {})}, "Packet Type is 99 GetPVTData", 2},
        {"unknown id first", {garminApp(99, {})}, "Packet Type is 99 GETPvtData", 2},
        {"position too short", {garminApp(kGarminPositionData, {1, 2, 3})}, "short packet 51", 2},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        Script script{c.answer};
        if (c.requests == 2)
            script.push_back({garminSatellites(), position(quarter, east)});
        rig.state->plug(script);
        LogCapture log;
        ASSERT_TRUE(rig.receiver.openGps());
        EXPECT_TRUE(rig.receiver.isGpsConnected());
        const std::optional<GarminReading> reading = rig.receiver.readGpsPosition();
        const std::string text = log.text();
        ASSERT_TRUE(reading);
        EXPECT_DOUBLE_EQ(reading->position.latitude, quarter);
        EXPECT_DOUBLE_EQ(reading->position.longitude, east);
        EXPECT_EQ(reading->position.altitude, 12.5f);
        EXPECT_EQ(reading->position.fix, 3);
        EXPECT_EQ(reading->satellites[0], 0x5A);
        EXPECT_EQ(rig.state->requests(), c.requests);
        if (c.logged) {
            EXPECT_NE(text.find(c.logged), std::string::npos) << text;
        }
        // The session start, then the empty command before any request.
        ASSERT_GE(rig.state->writes.size(), 2u);
        EXPECT_EQ(rig.state->writes[0], encodeGarminPacket({kGarminUsbLayer, kGarminStartSession, {}}));
        EXPECT_EQ(rig.state->writes[1], encodeGarminPacket(garminCommandPacket(kGarminCommandNone)));
    }
}

TEST(GarminReceiver, ReadsAPacketOfWholeChunksToTheShortChunkAfterIt)
{
    Rig rig;
    // 52 bytes of data make a 64-byte packet: one whole chunk, then an empty one.
    rig.state->plug({{garminApp(kGarminPositionData, garminPositionData(0.5, 0.25, 1, 2)), garminApp(kGarminSatelliteData, std::vector<uint8_t>(116, 1))}});
    ASSERT_TRUE(rig.receiver.openGps());
    EXPECT_TRUE(rig.receiver.readGpsPosition());
    Rig exact;
    exact.state->plug({});
    ASSERT_TRUE(exact.receiver.openGps());
    {
        const std::lock_guard hold(exact.state->lock);
        std::vector<uint8_t> bytes = encodeGarminPacket(garminApp(200, std::vector<uint8_t>(52, 3)).packet);
        bytes.pop_back();
        ASSERT_EQ(bytes.size(), 64u);
        exact.state->chunks.push_back(bytes);
        exact.state->chunks.emplace_back();
    }
    const std::optional<GarminPacket> packet = exact.receiver.receiveGpsPacket();
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->id, 200);
    EXPECT_EQ(packet->data, std::vector<uint8_t>(52, 3));
}

TEST(GarminReceiver, FollowsAWriteThatFillsTheLastUsbPacketWithAnEmptyOne)
{
    struct Case {
        uint32_t packetSize;
        size_t emptyAfterSession;
        size_t emptyAfterCommand;
    } cases[] = {{13, 1, 0}, {17, 0, 1}, {64, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packetSize);
        Rig rig;
        rig.state->packetSize = c.packetSize;
        ASSERT_TRUE(rig.receiver.openGps());
        const std::vector<std::vector<uint8_t>>& writes = rig.state->writes;
        size_t at = 1;
        EXPECT_EQ(writes[0].size(), 13u);
        for (size_t i = 0; i < c.emptyAfterSession; ++i, ++at)
            EXPECT_TRUE(writes.at(at).empty());
        EXPECT_EQ(writes.at(at++).size(), 17u);
        for (size_t i = 0; i < c.emptyAfterCommand; ++i, ++at)
            EXPECT_TRUE(writes.at(at).empty());
        EXPECT_EQ(writes.size(), at);
    }
}

TEST(GarminReceiver, ALostReceiverIsClosedAndReportsNoPosition)
{
    Rig rig;
    rig.state->plug({});
    ASSERT_TRUE(rig.receiver.openGps());
    EXPECT_FALSE(rig.receiver.readGpsPosition()); // the script is over: unplugged
    EXPECT_FALSE(rig.receiver.isGpsConnected());
    EXPECT_EQ(rig.state->closes, 1);
    EXPECT_FALSE(rig.receiver.receiveGpsPacket());
}

// The thread, run against the receiver as a person plugs and unplugs it.
class GarminThread : public ::testing::Test {
protected:
    void SetUp() override { setGpsPosition({kGpsNoPosition, kGpsNoPosition, kGpsNoPosition, 0}); }
    void TearDown() override { setGpsPosition({kGpsNoPosition, kGpsNoPosition, kGpsNoPosition, 0}); }

    void watch(GarminReceiver& receiver)
    {
        receiver.setGpsPositionCallback([this](bool open) {
            const std::lock_guard hold(m_lock);
            m_news.push_back(open);
        });
    }
    std::vector<bool> news()
    {
        const std::lock_guard hold(m_lock);
        return m_news;
    }

private:
    std::mutex m_lock;
    std::vector<bool> m_news;
};

TEST_F(GarminThread, WithoutAReceiverSearchesQuietlyAndKeepsNoPosition)
{
    struct Case {
        bool present;
        bool refuses;
        const char* loggedOnce;
    } cases[] = {{false, false, "couldn't find garmin (no more items)"}, {true, true, "CreateFile USB: failed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loggedOnce);
        Rig rig;
        rig.state->present = c.present;
        rig.state->refuses = c.refuses;
        watch(rig.receiver);
        LogCapture log;
        ASSERT_EQ(rig.receiver.startGarminThread(), TSY_OK);
        // Several searches pass while the receiver stays away.
        ASSERT_TRUE(spinUntil([&] {
            const std::lock_guard hold(rig.state->lock);
            return rig.state->searches >= 4;
        }));
        rig.receiver.stop();
        const std::string text = log.text();
        EXPECT_EQ(countOf(text, c.loggedOnce), 1u) << text;
        EXPECT_EQ(countOf(text, "no garmin - plug in"), 1u) << text;
        const GpsPosition p = gpsPosition();
        EXPECT_EQ(p.latitude, kGpsNoPosition);
        EXPECT_EQ(p.longitude, kGpsNoPosition);
        EXPECT_EQ(p.altitude, kGpsNoPosition);
        EXPECT_EQ(p.fix, 0);
        EXPECT_TRUE(news().empty());
        EXPECT_FALSE(rig.receiver.isGpsConnected());
    }
}

TEST_F(GarminThread, PublishesFixesInDegreesAndRecoversAReceiverUnpluggedAndPluggedAgain)
{
    Rig rig;
    watch(rig.receiver);
    rig.state->plug({{garminSatellites(), position(std::numbers::pi / 4, -std::numbers::pi / 2, 80.0f, 2)}});
    ASSERT_EQ(rig.receiver.startGarminThread(), TSY_OK);
    ASSERT_TRUE(spinUntil([&] { return news() == std::vector<bool>{true, false}; }));
    GpsPosition p = gpsPosition();
    EXPECT_FLOAT_EQ(p.latitude, 45.0f);
    EXPECT_FLOAT_EQ(p.longitude, -90.0f);
    EXPECT_EQ(p.altitude, 80.0f);
    EXPECT_EQ(p.fix, 2);
    EXPECT_FALSE(rig.receiver.isGpsConnected());

    rig.state->plug({{position(std::numbers::pi / 6, std::numbers::pi / 3, 5.0f, 3), garminSatellites()}});
    ASSERT_TRUE(spinUntil([&] { return news().size() == 4; }));
    EXPECT_EQ(news(), (std::vector<bool>{true, false, true, false}));
    p = gpsPosition();
    EXPECT_FLOAT_EQ(p.latitude, 30.0f);
    EXPECT_FLOAT_EQ(p.longitude, 60.0f);
    EXPECT_EQ(rig.state->opens, 2);
    EXPECT_EQ(rig.state->closes, 2);
    rig.receiver.stop();
}

TEST_F(GarminThread, StopEndsTheThreadWhileTheReceiverIsOpen)
{
    Rig rig;
    watch(rig.receiver);
    // A receiver that answers every request with packets it does not ask for keeps the thread
    // busy until it is stopped.
    Script script;
    for (int i = 0; i < 100000; ++i)
        script.push_back({garminApp(99, {})});
    rig.state->plug(script);
    ASSERT_EQ(rig.receiver.startGarminThread(), TSY_OK);
    ASSERT_TRUE(spinUntil([&] { return !news().empty(); }));
    rig.receiver.stop();
    EXPECT_EQ(news(), std::vector<bool>{true});
}

} // namespace

namespace {

// A journey written by a program of its own from the receiver's tables, played as the receiver.
TEST_F(GarminThread, PlaysAReceiverFileWrittenFromThePacketTables)
{
    TempFolder folder;
    const std::string path = folder / "journey.bin";
    ASSERT_EQ(runQuietly("python3 " + shellQuote(std::string(TSY_TEST_DATA_DIR) + "/garmin_journey.py") + " " +
                         shellQuote(path) + " 51.5 -0.125 35"),
              0);
    GarminReceiver receiver(std::make_unique<GarminReplayTransport>(path));
    watch(receiver);
    ASSERT_EQ(receiver.startGarminThread(), TSY_OK);
    // The second fix is the last; the receiver then stays open and the fix holds.
    ASSERT_TRUE(spinUntil([] { return std::abs(gpsPosition().latitude - 51.5f) < 1e-4f; }));
    const GpsPosition p = gpsPosition();
    EXPECT_NEAR(p.longitude, -0.125f, 1e-5f);
    EXPECT_EQ(p.altitude, 35.0f);
    EXPECT_EQ(p.fix, 3);
    EXPECT_TRUE(receiver.isGpsConnected());
    receiver.stop();
    EXPECT_EQ(news(), std::vector<bool>{true});
}

TEST(GarminReplay, SplitsWholePacketsAndRefusesACutOne)
{
    const std::vector<uint8_t> one = encodeGarminPacket({20, 51, {1, 2, 3}});
    const std::vector<uint8_t> two = encodeGarminPacket({0, 6, {}});
    std::vector<uint8_t> both(one.begin(), one.end() - 1); // without the padding byte
    both.insert(both.end(), two.begin(), two.end() - 1);
    const auto packets = splitGarminPackets(both);
    ASSERT_TRUE(packets);
    ASSERT_EQ(packets->size(), 2u);
    EXPECT_EQ(packets->at(0).size(), 15u);
    EXPECT_EQ(packets->at(1).size(), 12u);
    for (size_t cut : {size_t(1), size_t(11)})
        EXPECT_FALSE(splitGarminPackets({both.begin(), both.end() - cut})) << cut;
    EXPECT_TRUE(splitGarminPackets({}));
    EXPECT_EQ(GarminReplayTransport("/nonexistent/journey.bin").open(), GarminTransport::OpenResult::NotFound);
}

} // namespace
