// The sense commands: status bytes and edit preset by position, errors and cue complete reported
// once, points and timecodes in their reply formats with the date in the user bits, the fixed
// answers and refusals; and the status block's own operations and the words of its log.
#include "AmpHandlerBench.h"

#include "../support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// DATA-0 to DATA-14 with every byte told apart; DATA-0 has the four errors and local mode,
// DATA-2 cue complete among others.
const Bytes kStatus = {0x3D, 0x21, 0x95, 0x03, 0x05, 0x71, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x81, 0x0D, 0x0E};

// Copies the given bytes into the device's status block through setBits. `bytes` must hold at
// least kCount entries, since it is indexed without a check.
void loadStatus(FakeAmpDevice& device, const Bytes& bytes)
{
    for (int i = 0; i < TessarayAmpStatusBytes::kCount; ++i) {
        // setBits changes just the bits in its mask, so the byte is emptied first. A new block has
        // standby on, 0x80 in DATA-1; without this step DATA-1 would read 0xA1 instead of 0x21.
        device.status.setBits(i, 0xFF, false);
        device.status.setBits(i, bytes[size_t(i)], true);
    }
}

Bytes statusAfter(FakeAmpDevice& device)
{
    return Bytes(device.status.bytes().begin(), device.status.bytes().end());
}

// The data byte holds the first index in its high nibble and the count in its low one: 0x14 asks
// for four bytes from DATA-1. The reply's first byte carries the count again, 0x74. Positions past
// DATA-14 are sent as zero, so 0xE2 gives 0x0E and then 0x00.
TEST(AmpSenseReplies, StatusSenseSendsTheBytesAskedForAndClearsWhatIsReportedOnce)
{
    Bytes cleared = kStatus;
    // 0x3D without the four error bits 0x3C leaves 0x01, the local mode bit, which a status sense
    // must not touch.
    cleared[0] = 0x01;
    // Cue complete is bit 0x01 of DATA-2, so 0x95 becomes 0x94.
    cleared[2] = 0x94;
    // Both clears depend on DATA-0 being asked for. DATA-0 alone clears cue complete although
    // DATA-2 is not sent, while four bytes from DATA-1 send DATA-2 with the bit set and clear
    // nothing.
    const Calls clearing = {"clearStatusErrors", "clearStatusBits(2, 1)"};
    const struct {
        const char* what;
        uint8_t wanted;
        Bytes reply;
        Calls calls;
    } rows[] = {
        {"all fifteen", 0x0F, [] {
             Bytes all = {0x7F, 0x20};
             all.insert(all.end(), kStatus.begin(), kStatus.end());
             return all;
         }(), clearing},
        {"DATA-0 alone", 0x01, {0x71, 0x20, 0x3D}, clearing},
        {"from DATA-1, four", 0x14, {0x74, 0x20, 0x21, 0x95, 0x03, 0x05}, {}},
        {"past the block", 0xF2, {0x72, 0x20, 0x00, 0x00}, {}},
        {"from DATA-14, two", 0xE2, {0x72, 0x20, 0x0E, 0x00}, {}},
        {"none", 0x00, {0x70, 0x20}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A status sense can change the block, so each row starts from a bench of its own.
        AmpHandlerBench bench;
        loadStatus(bench.device, kStatus);
        EXPECT_EQ(bench.send({0x61, 0x20, row.wanted}), row.reply);
        EXPECT_EQ(bench.device.calls, row.calls);
        EXPECT_EQ(statusAfter(bench.device), row.calls.empty() ? kStatus : cleared);
    }
}

// Both commands go to one bench, so the second sees what the first cleared. The first reply still
// has 0x3D, which shows that the bytes are taken before the clearing. In the second, DATA-2
// already reads 0x94, though the first reply did not include it.
TEST(AmpSenseReplies, ASecondStatusSenseReportsTheErrorsClear)
{
    AmpHandlerBench bench;
    loadStatus(bench.device, kStatus);
    EXPECT_EQ(bench.send({0x61, 0x20, 0x01}), (Bytes{0x71, 0x20, 0x3D}));
    EXPECT_EQ(bench.send({0x61, 0x20, 0x03}), (Bytes{0x73, 0x20, 0x01, 0x21, 0x94}));
}

// The three bytes form a short list, DATA-5, DATA-12, DATA-14, and the nibbles select from that
// list rather than from the whole block. 0x12 starts at its second entry and takes two, 0x81 and
// 0x0E; 0x24 starts at the third and fills up with three zeros. A command without the data byte is
// refused.
TEST(AmpSenseReplies, EditPresetSenseSendsDataFiveTwelveAndFourteen)
{
    const struct {
        Bytes command;
        Bytes reply;
    } rows[] = {
        {{0x61, 0x30, 0x03}, {0x73, 0x30, 0x71, 0x81, 0x0E}},
        {{0x61, 0x30, 0x12}, {0x72, 0x30, 0x81, 0x0E}},
        {{0x61, 0x30, 0x24}, {0x74, 0x30, 0x0E, 0x00, 0x00, 0x00}},
        {{0x60, 0x30}, kNak},
        {{0x61, 0x30}, kNak},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.command));
        AmpHandlerBench bench;
        loadStatus(bench.device, kStatus);
        EXPECT_EQ(bench.send(row.command), row.reply);
        // Unlike a status sense, this command clears nothing, even when it starts at the first
        // position.
        EXPECT_EQ(bench.device.calls, Calls{});
    }
}

// Times are sent as frames, seconds, minutes, hours, two decimal digits to a byte, with 0x40 added
// to the frames for drop frame: 05:06:07:08 drop frame gives 0x48, 0x07, 0x06, 0x05. With user
// bits the reply has eight data bytes instead of four, so it opens with 0x78 instead of 0x74.
TEST(AmpSenseReplies, PointsAndTimecodesInTheirReplyFormats)
{
    const TessarayTimecodeValue inPoint = TessarayTimecode(1, 2, 3, 4, false, 30);
    const TessarayTimecodeValue outPoint = TessarayTimecode(5, 6, 7, 8, true, 30);
    const TessarayTimecodeValue preroll = TessarayTimecode(0, 0, 5, 0, false, 30);
    const TessarayTimecodeValue now = TessarayTimecode(10, 20, 30, 29, true, 30);
    // Day 359 of a year of 365 days is 25 December. The 500 milliseconds are half a second, which
    // at 30 frames per second is frame 15, sent as 0x15.
    TessarayTimecode christmas(26, 359, 13, 14, 15, 500, 0, false); // 25 December 2026
    TessarayTimecodeValue christmasTime = christmas;
    // 10:20:30:29 drop frame as sent: 0x29 with 0x40 added is 0x69, then seconds, minutes and
    // hours.
    const Bytes nowBytes = {0x69, 0x30, 0x20, 0x10};
    // Takes `head` by value, so the bytes are appended to a copy and calls can be nested to add
    // the user bits after the time.
    auto with = [](Bytes head, const Bytes& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // In a 0x61 0x0C command the low bits of the data choose the time: 0x01 LTC, 0x02 VITC, 0x04
    // timer. 0x10 asks for LTC user bits and 0x20 for VITC user bits, and a flag counts only for
    // its own source. The reply's second byte names the source that was used, so 0x07 is answered
    // with 0x04 for LTC.
    const struct {
        const char* what;
        Bytes command;
        TessarayTimecodeValue current;
        Bytes reply;
        // The number in getTimecode is the source the deck is asked for. Points and preroll expect
        // no such call, and neither does a time sense that names no source, which is answered with
        // zeros.
        Calls calls;
    } rows[] = {
        {"IN point", {0x60, 0x10}, now, {0x74, 0x10, 0x04, 0x03, 0x02, 0x01}, {}},
        {"OUT point", {0x60, 0x11}, now, {0x74, 0x11, 0x48, 0x07, 0x06, 0x05}, {}},
        {"audio IN: the video point", {0x60, 0x12}, now, {0x74, 0x12, 0x04, 0x03, 0x02, 0x01}, {}},
        {"audio OUT: the video point", {0x60, 0x13}, now, {0x74, 0x13, 0x48, 0x07, 0x06, 0x05}, {}},
        {"preroll", {0x60, 0x31}, now, {0x74, 0x31, 0x00, 0x05, 0x00, 0x00}, {}},
        {"LTC", {0x61, 0x0C, 0x01}, now, with({0x74, 0x04}, nowBytes), {"getTimecode(2)"}},
        {"LTC with user bits", {0x61, 0x0C, 0x11}, now, with(with({0x78, 0x04}, nowBytes), {0, 0, 0, 0}),
         {"getTimecode(2)"}},
        {"VITC", {0x61, 0x0C, 0x02}, now, with({0x74, 0x06}, nowBytes), {"getTimecode(0)"}},
        {"VITC: the LTC user-bit flag does not count", {0x61, 0x0C, 0x12}, now, with({0x74, 0x06}, nowBytes),
         {"getTimecode(0)"}},
        {"VITC with user bits", {0x61, 0x0C, 0x22}, now, with(with({0x78, 0x06}, nowBytes), {0, 0, 0, 0}),
         {"getTimecode(0)"}},
        {"LTC comes first", {0x61, 0x0C, 0x07}, now, with({0x74, 0x04}, nowBytes), {"getTimecode(2)"}},
        {"timer, never user bits", {0x61, 0x0C, 0x34}, now, with({0x74, 0x00}, nowBytes), {"getTimecode(1)"}},
        {"no time asked", {0x61, 0x0C, 0x00}, now, {0x74, 0x00, 0x00, 0x00, 0x00, 0x00}, {}},
        // Frame 49 at base 50 comes halved from the deck; the reply does not halve it again.
        {"halved by the deck", {0x61, 0x0C, 0x01}, TessarayTimecode(1, 2, 3, 24, false, 30),
         {0x74, 0x04, 0x24, 0x03, 0x02, 0x01}, {"getTimecode(2)"}},
        {"a date: frames from the milliseconds, the date in the user bits", {0x61, 0x0C, 0x11}, christmasTime,
         {0x78, 0x04, 0x15, 0x15, 0x14, 0x13, 0x20, 0x60, 0x62, 0x50}, {"getTimecode(2)"}},
        {"generator", {0x61, 0x0A, 0x00}, now, with({0x74, 0x08}, nowBytes), {"getTimecode(5)"}},
        {"generator with user bits", {0x61, 0x0A, 0x10}, now, with(with({0x78, 0x08}, nowBytes), {0, 0, 0, 0}),
         {"getTimecode(5)"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        AmpHandlerBench bench;
        bench.device.inPoint = inPoint;
        bench.device.outPoint = outPoint;
        bench.device.prerollTime = preroll;
        bench.device.currentTime = row.current;
        EXPECT_EQ(bench.send(row.command), row.reply);
        EXPECT_EQ(bench.device.calls, row.calls);
    }
}

// A deck that writes a base of 50 or 60 into the timecode has its frames halved once.
TEST(AmpSenseReplies, ATimecodeAtBaseFiftyIsHalvedOnce)
{
    // Overrides the fake's getTimecode to hand back base 50 itself, whatever source is asked for.
    class FiftyDeck : public FakeAmpDevice {
        int32_t getTimecode(TessarayTimecode& timecode, int) override
        {
            // Frame 49 halved is 24, sent as 0x24. Halving twice would give 12, and not halving
            // would give 0x49.
            timecode = TessarayTimecode(1, 2, 3, 49, false, 50);
            return 0;
        }
    };
    FiftyDeck deck;
    TessarayAmpCmdHandlerImpl handler(deck);
    const struct {
        Bytes data;
        // The key is the two command bytes joined, 0x61 and 0x0C giving 0x610C; the data bytes are
        // passed apart from it.
        int key;
        Bytes reply;
    } rows[] = {
        {{0x01}, 0x610C, {0x74, 0x04, 0x24, 0x03, 0x02, 0x01}},
        {{0x00}, 0x610A, {0x74, 0x08, 0x24, 0x03, 0x02, 0x01}},
    };
    for (const auto& row : rows) {
        Bytes reply;
        handler.handleCommand(row.key, row.data.size(), row.data.data(), reply);
        EXPECT_EQ(reply, row.reply);
    }
}

// The status sense, time sense and generator sense take exactly one data byte: the rows with none
// or with two are refused.
TEST(AmpSenseReplies, FixedAnswersAndRefusals)
{
    const struct {
        Bytes command;
        Bytes reply;
    } rows[] = {
        {{0x60, 0x2B}, {0x76, 0x2B, 0, 0, 0, 0, 0, 0}},
        {{0x60, 0x2E}, {0x71, 0x2E, 0x40}},
        {{0x60, 0x36}, {0x71, 0x36, 0x00}},
        {{0x60, 0x3E}, {0x72, 0x3E, 0xFF, 0xFF}},
        {{0x60, 0x60}, kNak},
        {{0x61, 0x21, 0x01}, kNak},
        {{0x61, 0x24, 0x01}, kNak},
        {{0x61, 0x20}, kNak},
        {{0x61, 0x20, 0x01, 0x02}, kNak},
        {{0x61, 0x0C}, kNak},
        {{0x61, 0x0A, 0x10, 0x00}, kNak},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.command));
        AmpHandlerBench bench;
        // The answer to 0x60 0x2E is not a constant. It repeats this speed, so the row expects
        // 0x40.
        bench.device.commandSpeed = 0x40;
        EXPECT_EQ(bench.send(row.command), row.reply);
        EXPECT_EQ(bench.device.calls, Calls{});
        // A refused command counts as received as well.
        EXPECT_EQ(bench.device.received, 1);
    }
}

// Two lengths of two bytes come before the name. The name here has 18 characters, so its own
// length is 0x0012 and the block's is 0x0014, as the block also counts the two bytes of the name
// length. The block length can reach 0xFFFF at most, which leaves 0xFFFD characters for the name;
// a longer one is cut there.
TEST(AmpSenseReplies, TheLoadedClipComesInABlockOfItsLength)
{
    const std::string name = "E:\\clips\\take1.mov";
    const struct {
        const char* what;
        // A negative result means that no clip is loaded: the reply is then 0x80 0x16 without a
        // block, even though the fake still has a name set.
        int32_t result;
        std::string name;
        Bytes head;
        size_t nameBytes;
    } rows[] = {
        {"a clip", 0, name, {0x82, 0x16, 0x00, 0x14, 0x00, 0x12}, name.size()},
        {"none loaded", -1, name, {0x80, 0x16}, 0},
        {"a name longer than the block can count", 0, std::string(70000, 'n'), {0x82, 0x16, 0xFF, 0xFF, 0xFF, 0xFD},
         0xFFFD},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        AmpHandlerBench bench;
        bench.device.idLoadedResult = row.result;
        bench.device.loadedName = row.name;
        const Bytes reply = bench.send({0xA0, 0x16});
        // Must stop the test on a mismatch, because the iterators below step over the head and
        // would pass the end of a shorter reply.
        ASSERT_EQ(reply.size(), row.head.size() + row.nameBytes);
        EXPECT_EQ(Bytes(reply.begin(), reply.begin() + ptrdiff_t(row.head.size())), row.head);
        EXPECT_EQ(std::string(reply.begin() + ptrdiff_t(row.head.size()), reply.end()),
                  row.name.substr(0, row.nameBytes));
    }
}

// Calls processSenseCommand directly with 0x2001, the key of PLAY, to reach its branch for unknown
// keys. The reply stays empty, so not even a NAK is written.
TEST(AmpSenseReplies, AKeyThatIsNoSenseCommandGetsNoReply)
{
    AmpHandlerBench bench;
    LogCapture log;
    Bytes reply;
    bench.handler.processSenseCommand(0x2001, 0, nullptr, reply);
    EXPECT_TRUE(reply.empty());
    EXPECT_NE(log.text().find("AMP cmd handler: unknown sense cmd 0x2001"), std::string::npos);
}

TEST(AmpSenseReplies, TheLogNamesTheSetBitsAndTheTimecode)
{
    AmpHandlerBench bench;
    prefsFlags().setEnabled(PrefsFlag::DeckCtrlLog, true);
    bench.device.channel = 1;
    TessarayAmpStatusBytes& status = bench.device.status;
    // A new block has standby on, so it is switched off here to get the opposite word. FWD is
    // expected without being set, as it is the word for a clear direction bit.
    status.setStandbyOn(false);
    status.setHardError(true);
    status.setPlaying(true);
    status.setServoLock(true);
    status.setInPointSet(true);
    status.setEditPresetAudio1(true);
    // Channels 1 and 10 lie in different bytes: DA8 is the top bit of DATA-12 and DA09 the lowest
    // of DATA-14.
    status.setEditPresetDigitalAudio(1, true);
    status.setEditPresetDigitalAudio(10, true);
    bench.device.currentTime = TessarayTimecode(1, 2, 3, 4, false, 30);
    const struct {
        Bytes command;
        const char* line;
    } rows[] = {
        {{0x61, 0x20, 0x0F},
         "DECKCTRL[1]: status = [HARD ERR, STBY OFF, SERVO_LOCK, PLAY, FWD, IN_PRESET, A1(CUE), DA1, DA10]\n"},
        {{0x61, 0x30, 0x03}, "DECKCTRL[1]: edit preset status = [A1(CUE), DA1, DA10]\n"},
        {{0x61, 0x0C, 0x01}, "DECKCTRL[1]: tc = 01:02:03:04\n"},
    };
    for (const auto& row : rows) {
        // A capture for each row, so that a line logged by an earlier command cannot satisfy a
        // later row.
        LogCapture log;
        // The first row asks for DATA-0 and so clears the hard error, yet its line has HARD ERR:
        // the words have to be taken before the clearing.
        bench.send(row.command);
        const std::string text = log.text();
        EXPECT_NE(text.find(row.line), std::string::npos) << text;
    }
}

TEST(AmpStatusBytes, WordsFollowTheLogOrderWithTheirOppositesForStandbyAndDirection)
{
    TessarayAmpStatusBytes status;
    EXPECT_EQ(status.statusWords(), "STBY ON, FWD");
    EXPECT_EQ(status.editPresetWords(), "");
    for (int index = 0; index < TessarayAmpStatusBytes::kCount; ++index)
        status.setBits(index, 0xFF, true);
    // With all bits set the direction word turns from FWD to REW. The order is not that of the
    // bytes: AUTO EDIT from DATA-4 stands before VAR from DATA-2.
    EXPECT_EQ(status.statusWords(),
              "HARD ERR, TAPE OUT ERR, REF VIDEO MISSING, GEN ERR (TAPE TROUBLE), STBY ON, SERVO_LOCK, PLAY, REC, "
              "CUE, CUE COMPLETE, AUTO EDIT, SHUTTLE, JOG, VAR, REW, STOP, STILL, IN_PRESET, OUT_PRESET, ASSEMBLE, "
              "INSERT, VIDEO, TC, A1(CUE), A2(CUE), DA1, DA2, DA3, DA4, DA5, DA6, DA7, DA8, DA09, DA10, DA11, DA12");
    // Each word stands for its own bit: clearing it alone removes the word.
    const struct {
        int index;
        uint8_t mask;
        const char* word;
    } bits[] = {
        {0, 0x04, "HARD ERR"}, {0, 0x20, "TAPE OUT ERR"}, {1, 0x02, "REC"}, {2, 0x08, "VAR"},
        {4, 0x04, "AUTO EDIT"}, {5, 0x40, "INSERT"}, {12, 0x80, "DA8"}, {14, 0x01, "DA09"},
    };
    for (const auto& bit : bits) {
        // Works on a copy, so that exactly one bit is missing in each check.
        TessarayAmpStatusBytes one = status;
        one.setBits(bit.index, bit.mask, false);
        // The comma marks the end of the word. DA12 stands last and has no comma after it, so it
        // could not be checked this way.
        EXPECT_EQ(one.statusWords().find(std::string(bit.word) + ","), std::string::npos) << bit.word;
    }
}

// Indexes -1 and 15 and digital audio channel 13 lie just outside the valid ranges. Writing there
// changes nothing and reading gives 0 or false. The block starts with 0x80 in DATA-1, the standby
// bit, and reset brings it back to that state.
TEST(AmpStatusBytes, BytesOutsideTheBlockAreIgnoredAndResetKeepsStandby)
{
    TessarayAmpStatusBytes status;
    EXPECT_EQ(status.byte(1), 0x80);
    status.setBits(15, 0xFF, true);
    status.setBits(-1, 0xFF, true);
    status.setBits(3, 0x81, true);
    status.setEditPresetDigitalAudio(13, true);
    EXPECT_EQ(status.byte(15), 0);
    // testBits returns the masked bits themselves: 0x81 under the mask 0x01 gives 0x01.
    EXPECT_EQ(status.testBits(3, 0x01), 0x01);
    EXPECT_FALSE(status.isEditPresetDigitalAudio(13));
    const Bytes expected = {0, 0x80, 0, 0x81, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(status.bytes().begin(), status.bytes().end()), expected);
    status.reset();
    EXPECT_EQ(status.byte(3), 0);
    EXPECT_TRUE(status.isStandbyOn());
}

// Switching on sets 0x01, or 0x03 with `both`. Switching off without `both` changes nothing, so
// 0x01 stays 0x01. Remote control is refused for 0x01 alone; 0x00, 0x02 and 0x03 accept it.
TEST(AmpStatusBytes, LocalModeSetsOneOrBothBitsAndClearsOnlyBoth)
{
    const struct {
        uint8_t before;
        bool on;
        bool both;
        uint8_t after;
        bool acceptsRemote;
    } rows[] = {
        {0x00, true, false, 0x01, false}, {0x00, true, true, 0x03, true},  {0x03, false, true, 0x00, true},
        {0x01, false, false, 0x01, false}, {0x03, false, false, 0x03, true}, {0x00, false, false, 0x00, true},
        {0x02, false, false, 0x02, true},
    };
    for (const auto& row : rows) {
        TessarayAmpStatusBytes status;
        status.setBits(0, row.before, true);
        status.setLocal(row.on, row.both);
        // The cast to int makes the message show a number, as a uint8_t would be printed as a
        // character.
        EXPECT_EQ(status.byte(0), row.after) << int(row.before) << row.on << row.both;
        EXPECT_EQ(status.acceptsRemote(), row.acceptsRemote) << int(row.after);
    }
}

} // namespace
