// The handler's clip server commands on a recording fake deck: bytes in, reply and deck calls
// out; the list walks that each handler keeps its own place in; the project settings in
// 4096-byte pieces both ways.
#include "AmpHandlerBench.h"

#include "../support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Joins the pieces of a command or reply in order. A braced element is a list of byte values, so
// {0, 0} adds two zero bytes; cat({key(0x4A, 0x14), field("abc")}) gives 4A 14 00 03 'a' 'b' 'c'.
Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The characters with no length in front, for rows that write the length by hand: to make it
// disagree with the text, or to put bytes between the two. In the typed 0E row the length 8 counts
// clip0001 alone, not the four timecode bytes before it.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A 16-bit length and the text.
Bytes field(const std::string& s) { return cat({{uint8_t(s.size() >> 8), uint8_t(s.size())}, text(s)}); }

// The two command bytes that start each message. Rows with no data send these alone.
Bytes key(uint8_t cmd1, uint8_t cmd2) { return {cmd1, cmd2}; }

// Gives the deck one clip, A, so that a row naming Z meets an unknown clip. The expected replies
// in the table spell out these values, so a change here has to be made there too.
void fillDeck(FakeAmpDevice& deck)
{
    ClipInfoRecord clip;
    // Timecodes are answered as packed decimal with the frames first: this start comes back as 00
    // 00 00 01, and the duration below as 05 10 00 00, ten seconds being 0x10 and not 0x0A.
    clip.startTimecode = TessarayTimecode(1, 0, 0, 0, false, 30).value();
    clip.duration = TessarayTimecode(0, 0, 10, 5, false, 30).value();
    clip.codecCode = 0xA0;
    clip.videoFormatCode = 102;
    clip.byteA = 1;
    clip.audioChannels = 8;
    clip.byteC = 1;
    clip.flags = ClipInfoRecord::kDropFrameFlag;
    deck.clips["A"] = clip;
    // The user data reply carries this entry as name, type and value, each with its length: 1 + 1
    // for k, 2 + 9 for "user data", 1 + 6 for "BINARY" and 2 + 2 for the value make the 24 in its
    // size field.
    deck.userData["A"] = {{"k", {1, 2}}};
    // Four bytes give a reply size of 7, since a 02 byte and a 16-bit length go in front. The row
    // with 65533 bytes would need 65536, one more than the 16-bit size can hold, and expects the
    // empty reply 80 09.
    deck.thumbnail = {0x89, 'P', 'N', 'G'};
    deck.assignedProject = "p1";
    // This text is answered with a length of its own inside the sized data, 00 03 00 01 'x', while
    // the assigned project above comes straight after the size, 00 02 'p' '1'.
    deck.configXml = "x";
    deck.numChannels = 4;
}

// One command sent to a fresh handler and all that must come of it. The last two members have
// defaults, so a row may end after its calls.
struct ClipRow {
    const char* what;
    // Command bytes, then data. Most names must fill the data exactly: one more byte after
    // field("A") turns an answer into kNak.
    Bytes command;
    Bytes reply;
    // Compared whole and in order, so an empty list means that the deck recorded nothing. Reads
    // such as the clip's duration are not recorded, but getThumbnail is. The untyped IN PRESET
    // also cues up at the clip's start; the typed form expects the preset call alone.
    Calls calls;
    // A part of the log text that must appear; null leaves the log unchecked for that row.
    const char* logged = nullptr;
    // Changes the deck after fillDeck has run. An empty function means the standard deck is used
    // as it is.
    std::function<void(FakeAmpDevice&)> setup = nullptr;
};

TEST(AmpClipCommands, EachCommandCallsTheDeckAndAnswersItsBytes)
{
    // 40 characters, to be cut to 32; the reply's size is then 33, as a length byte stands before
    // the name. The setup lambda holds this string by reference, so it must outlive the rows.
    const std::string longName(40, 'n');
    // In the replies 81, 83 and 84 the low digit is the number of data bytes; after 82 and 8A a
    // 16-bit size comes first. 80 with the command's second byte means there is nothing to give,
    // such as an unknown clip, while kNak answers data that cannot be parsed or a deck that fails.
    // SET CLIP DATA counts one byte more than it stores: length 3 with "xyz" sets "xy", and length
    // 1 sets an empty value.
    const std::vector<ClipRow> rows = {
        {"IN PRESET by exact name", cat({key(0x4A, 0x14), field("clip0001")}), kAck,
         {"inPresetClip(clip0001)", "cueUpAtClipStart"}},
        {"PREVIEW IN PRESET by exact name", cat({key(0xAA, 0x04), field("clip0001")}), kAck,
         {"inPresetClip(clip0001)", "cueUpAtClipStart"}},
        {"IN PRESET too short", cat({key(0x4A, 0x14), field("abc")}), kNak, {},
         "Amp cmd handler: In Preset -  invalid data size"},
        {"IN PRESET, zero length", cat({key(0x4A, 0x14), {0, 0}, text("abcdefgh")}), kNak, {},
         "Amp cmd handler: In Preset -  cannot read clip length"},
        {"IN PRESET, bytes after the name", cat({key(0x4A, 0x14), field("clip0001"), {0}}), kNak, {},
         "Amp cmd handler: In Preset - cannot parse clipname"},
        {"typed IN PRESET 0A", cat({key(0x4E, 0x14), {0x0A}, field("twelve-chars")}), kAck,
         {"inPresetClip(twelve-chars)"}, "[AMP cmd handler]: 4E_14_IN_PRESET - clip = twelve-chars"},
        {"typed PREVIEW IN PRESET 0E skips the timecode",
         cat({key(0xAE, 0x04), {0x0E, 0, 8, 0x01, 0x02, 0x03, 0x04}, text("clip0001")}), kAck,
         {"inPresetClip(clip0001)"}, "[AMP cmd handler]: AE_04_PREVIEW_IN_PRESET - clip = clip0001"},
        {"typed IN PRESET 0C", cat({key(0x4E, 0x14), {0x0C}, field("twelve-chars")}), kNak, {},
         "Amp cmd handler: In Preset -  invalid type - should be A or C"},
        {"typed IN PRESET, length past the data", cat({key(0x4E, 0x14), {0x0A, 0, 13}, text("twelve-chars")}), kNak,
         {}, "Amp cmd handler: In Preset - cannot parse clipname"},
        {"RECORD CUE UP, master and proxy", cat({key(0xAA, 0x02), field("M"), field("P")}), kAck,
         {"recordCueUpWithData(M, P)"}, "[AA.02] Record Cue Up With Data, master=M proxy=P"},
        {"RECORD CUE UP, a proxy that does not fit is ignored", cat({key(0xAA, 0x02), field("M"), {0, 9, 'P'}}),
         kAck, {"recordCueUpWithData(M, )"}},
        {"RECORD CUE UP, no master", cat({key(0xAA, 0x02), {0, 5, 'M'}}), kNak, {},
         "Amp cmd handler: [AA.02] cannot parse master clip name"},
        {"SET TAPE ID", cat({key(0xAA, 0x06), field("T1")}), kAck, {"setTapeId(T1)"}},
        {"SET TAPE ID, not exact", cat({key(0xAA, 0x06), field("T1"), {0}}), kNak, {},
         "Amp cmd handler: [AA_06_SET_TAPE_ID] cannot parse string"},
        {"SET TAPE ID, no data", key(0xAA, 0x06), kNak, {}},
        {"ID COUNT", key(0xA0, 0x26), {0x82, 0x26, 0x00, 0x02, 0x00, 0x02}, {},
         "[AMP cmd handler] Cmd = A0_26_ID_COUNT_REQUEST, num clips = 2",
         [](FakeAmpDevice& d) { d.clipNames = {"a", "b"}; }},
        {"GET NUM CHANNELS", key(0xA2, 0x3E), {0x81, 0x3E, 0x04}, {}},
        {"GET ACTIVE SIGNAL, no input", key(0xA2, 0x3F), {0x80, 0x3F}, {}},
        {"GET ACTIVE SIGNAL", key(0xA2, 0x3F), {0x83, 0x3F, 0x05, 0x02, 0x01}, {}, nullptr,
         [](FakeAmpDevice& d) { d.inputStreaming = true; }},
        {"DEVICE NAME, cut to 32", key(0xA0, 0x2C), cat({{0x82, 0x2C, 0x00, 33, 32}, text(longName.substr(0, 32))}),
         {}, nullptr, [&](FakeAmpDevice& d) { d.deviceName = longName; }},
        {"ID START TIME", cat({key(0xA2, 0x25), field("A")}), {0x84, 0x25, 0x00, 0x00, 0x00, 0x01}, {},
         "[A2.25] ID Start Time Request, clipname=A"},
        {"ID DURATION", cat({key(0xA2, 0x17), field("A")}), {0x84, 0x17, 0x05, 0x10, 0x00, 0x00}, {}},
        {"ID DURATION, unknown clip", cat({key(0xA2, 0x17), field("Z")}), {0x80, 0x17}, {}},
        {"ID DURATION, a failing deck", cat({key(0xA2, 0x17), field("A")}), kNak, {}, nullptr,
         [](FakeAmpDevice& d) { d.getClipInfoResult = -1; }},
        {"ID DURATION, no name", cat({key(0xA2, 0x17), {0, 1}}), kNak, {}, "Amp cmd handler: [A2.17] invalid data size"},
        {"ID START TIME, not exact", cat({key(0xA2, 0x25), field("A"), {0}}), kNak, {},
         "Amp cmd handler: [A2.25] cannot parse string"},
        {"GET THUMBNAIL of a clip", cat({key(0xA2, 0x09), field("A")}),
         {0x82, 0x09, 0x00, 0x07, 0x02, 0x00, 0x04, 0x89, 'P', 'N', 'G'}, {"getThumbnail(A)"}},
        {"GET THUMBNAIL of the preview", key(0xA2, 0x09),
         {0x82, 0x09, 0x00, 0x07, 0x02, 0x00, 0x04, 0x89, 'P', 'N', 'G'}, {"getThumbnail()"}},
        {"GET THUMBNAIL, none", cat({key(0xA2, 0x09), field("A")}), {0x80, 0x09}, {"getThumbnail(A)"}, nullptr,
         [](FakeAmpDevice& d) { d.thumbnail.clear(); }},
        {"GET THUMBNAIL, too large for the size fields", key(0xA2, 0x09), {0x80, 0x09}, {"getThumbnail()"}, nullptr,
         [](FakeAmpDevice& d) { d.thumbnail.assign(65533, 0); }},
        {"CLIP DATA", cat({key(0xAA, 0x13), {0x00}, field("A")}),
         cat({{0x8A, 0x13, 0x00, 0x20}, Bytes(16, 0),
              {0x05, 0x10, 0x00, 0x00, 0xA0, 102, 1, 8, 0, 1, 0, 0, 0, 0x10, 0, 0}}),
         {}},
        {"CLIP DATA, unknown clip", cat({key(0xAA, 0x13), {0x00}, field("Z")}), {0x80, 0x13}, {}},
        {"CLIP DATA, too short", cat({key(0xAA, 0x13), {0x00, 0x00, 0x01}}), kNak, {},
         "Amp cmd handler: [AA.13] invalid data size"},
        {"CLIP DATA, bad name", cat({key(0xAA, 0x13), {0x00}, field("A"), {0}}), kNak, {},
         "Amp cmd handler: [AA.13] cannot parse clip name"},
        {"CLIP USER DATA", cat({key(0xAA, 0x13), text("E"), field("A")}),
         cat({{0x8A, 0x13, 0x00, 24, 1, 'k', 0, 9}, text("user data"), {6}, text("BINARY"), {0, 2, 1, 2}}), {}},
        {"CLIP USER DATA, unknown clip", cat({key(0xAA, 0x13), text("E"), field("Z")}), {0x80, 0x13}, {}},
        {"CLIP USER DATA, name past the data", cat({key(0xAA, 0x13), text("E"), {0, 4, 'A'}}), kNak, {},
         "Amp cmd handler: [AA.13] cannot parse clip name"},
        {"SET CLIP DATA drops the value's last byte", cat({key(0xAA, 0x08), field("A"), {1, 'k', 0, 3}, text("xyz")}),
         {0x8A, 0x08, 0x00, 0x00}, {"setClipData(A, k=xy)"}},
        {"SET CLIP DATA, value of length 1 is empty", cat({key(0xAA, 0x08), field("A"), {1, 'k', 0, 1, 'z'}}),
         {0x8A, 0x08, 0x00, 0x00}, {"setClipData(A, k=)"}},
        {"SET CLIP DATA, unknown clip", cat({key(0xAA, 0x08), field("Z"), {1, 'k', 0, 1, 'z'}}), {0x80, 0x08},
         {"setClipData(Z, k=)"}, "Amp cmd handler: [AA.08] cannot set metadata [k] for clip [Z]"},
        {"SET CLIP DATA, no clip name", cat({key(0xAA, 0x08), {0, 0, 1, 'k'}}), kNak, {},
         "Amp cmd handler: [AA.08] cannot parse clip name"},
        {"SET CLIP DATA, name past the data", cat({key(0xAA, 0x08), field("A"), {5, 'k', 0, 1, 'z'}}), kNak, {},
         "Amp cmd handler: [AA.08] cannot parse user data name"},
        {"SET CLIP DATA, value past the data", cat({key(0xAA, 0x08), field("A"), {1, 'k', 0, 4, 'z'}}), kNak, {},
         "Amp cmd handler: [AA.08] cannot parse user data value"},
        {"SET CLIP DATA, no value", cat({key(0xAA, 0x08), field("A"), {1, 'k', 0}}), kNak, {},
         "Amp cmd handler: [AA.08] cannot parse user data value"},
        {"REC FILE LIST, none", key(0xA2, 0x30), {0x80, 0x30}, {}},
        {"CONFIG XML", key(0xA2, 0x31), {0x8A, 0x31, 0x00, 0x03, 0x00, 0x01, 'x'}, {}},
        {"SET CONFIG XML", cat({key(0xAA, 0x32), field("<x/>")}), kAck, {"setConfigXml(<x/>)"}},
        {"SET CONFIG XML, not taken", cat({key(0xAA, 0x32), field("<x/>")}), kNak, {"setConfigXml(<x/>)"}, nullptr,
         [](FakeAmpDevice& d) { d.callResult = -1; }},
        {"GET ASSIGNED PROJECT", key(0xA0, 0x3A), {0x8A, 0x3A, 0x00, 0x02, 'p', '1'}, {}},
        {"SET ASSIGNED PROJECT", cat({key(0xA0, 0x3B), field("p2")}), kAck, {"setAssignedProject(p2)"}},
        {"SET ASSIGNED PROJECT, no name", cat({key(0xA0, 0x3B), {0, 3, 'p'}}), kNak, {},
         "Amp cmd handler: [A0.3B] cannot parse project name"},
        {"EXEC restart", cat({key(0xAA, 0x33), field("restart")}), kAck, {"restart"}},
        {"EXEC restart, refused", cat({key(0xAA, 0x33), field("restart")}), kNak, {"restart"},
         "Amp cmd handler: [EXEC_CMD] restart refused", [](FakeAmpDevice& d) { d.callResult = -1; }},
        {"EXEC segbreak with all fields", cat({key(0xAA, 0x33), field("segbreak A|B|tapeid=X")}), kAck,
         {"segmentBreak(A, B, X)"}, "Amp cmd handler: [EXEC_CMD] segbreak A|B|tapeid=X"},
        {"EXEC segbreak with a master only", cat({key(0xAA, 0x33), field("segbreak A")}), kAck,
         {"segmentBreak(A, , )"}},
        {"EXEC segbreak, a third field without tapeid=", cat({key(0xAA, 0x33), field("segbreak A|B|X")}), kAck,
         {"segmentBreak(A, B, )"}},
        {"EXEC segbreak alone", cat({key(0xAA, 0x33), field("segbreak")}), kAck, {"segmentBreak(, , )"}},
        {"EXEC anything else", cat({key(0xAA, 0x33), field("rm -rf /")}), kNak, {},
         "Amp cmd handler: [EXEC_CMD] rm -rf / - command not implemented"},
        {"EXEC, no data", key(0xAA, 0x33), kNak, {}, "Amp cmd handler: [EXEC_CMD] cannot parse string"},
        {"SET CONFIG XML, no data", key(0xAA, 0x32), kNak, {}},
        {"EXEC, not exact", cat({key(0xAA, 0x33), field("restart"), {0}}), kNak, {},
         "Amp cmd handler: [EXEC_CMD] cannot parse string"},
    };
    for (const ClipRow& row : rows) {
        SCOPED_TRACE(row.what);
        // A new handler and deck for each row, so that neither recorded calls nor list places
        // carry over from the row before.
        AmpHandlerBench bench;
        fillDeck(bench.device);
        // Must follow fillDeck, which would otherwise put back what the row changes, such as the
        // thumbnail that one row clears.
        if (row.setup)
            row.setup(bench.device);
        // Set up before the command is sent, so that the text searched below includes what the
        // handler logs while answering.
        LogCapture log;
        EXPECT_EQ(bench.send(row.command), row.reply);
        // Checked for refused commands too: when callResult is -1 the call is still listed,
        // although the reply is kNak.
        EXPECT_EQ(bench.device.calls, row.calls);
        // The guard is needed because std::string::find must not be given a null pointer.
        if (row.logged) {
            EXPECT_NE(log.text().find(row.logged), std::string::npos) << log.text();
        }
    }
}

// Each step: the command and the reply it gets on the same handler.
void expectWalk(AmpHandlerBench& bench, const std::vector<std::pair<Bytes, Bytes>>& steps)
{
    // The steps depend on each other through the handler's place in the list. A wrong reply does
    // not stop the loop, so later steps may fail because of an earlier one; look at the lowest
    // index first.
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bench.send(steps[i].first), steps[i].second);
    }
}

TEST(AmpClipCommands, TheListsAreWalkedFromWhereTheLastCommandLeftThem)
{
    // One handler serves the whole test, as its places must last from one expectWalk to the next.
    // fillDeck is not called, so the lists start empty.
    AmpHandlerBench bench;
    expectWalk(bench, {{key(0xA2, 0x14), {0x80, 0x14}}});
    bench.device.clipNames = {"a", "b", "c"};
    bench.device.volumeNames = {"V1"};
    bench.device.projectNames = {"p1", "p2"};
    // The next-clip commands answer with 14 as their second byte, like the first request, whereas
    // the volume and project lists answer with their own 2F and 35. A1 15 asks for up to three
    // names: after 'a' two are left, giving size 6, each name being a 2-byte length and one
    // character. Asking again at the end of a list keeps giving the empty reply.
    expectWalk(bench, {
                          {key(0xA2, 0x14), {0x8A, 0x14, 0x00, 0x03, 0x00, 0x01, 'a'}},
                          {key(0xA2, 0x15), {0x8A, 0x14, 0x00, 0x03, 0x00, 0x01, 'b'}},
                          {key(0xA2, 0x15), {0x8A, 0x14, 0x00, 0x03, 0x00, 0x01, 'c'}},
                          {key(0xA2, 0x15), {0x80, 0x14}},
                          {key(0xA2, 0x14), {0x8A, 0x14, 0x00, 0x03, 0x00, 0x01, 'a'}},
                          {{0xA1, 0x15, 3}, {0x8A, 0x14, 0x00, 0x06, 0x00, 0x01, 'b', 0x00, 0x01, 'c'}},
                          {{0xA1, 0x15, 3}, {0x80, 0x14}},
                          {key(0xA2, 0x2E), {0x8A, 0x2E, 0x00, 0x04, 0x00, 0x02, 'V', '1'}},
                          {key(0xA2, 0x2F), {0x80, 0x2F}},
                          {key(0xA2, 0x34), {0x8A, 0x34, 0x00, 0x02, 'p', '1'}},
                          {key(0xA2, 0x35), {0x8A, 0x35, 0x00, 0x02, 'p', '2'}},
                          {key(0xA2, 0x35), {0x80, 0x35}},
                          {key(0xA2, 0x35), {0x80, 0x35}},
                      });
    // A first request on an empty list leaves the place of the last walk.
    expectWalk(bench, {{key(0xA2, 0x14), {0x8A, 0x14, 0x00, 0x03, 0x00, 0x01, 'a'}}});
    // Kept to be put back after the request on the empty list. The walk stands after 'a', so the
    // next name must be 'b'; a place reset by that request would give 'a' again.
    const std::vector<std::string> names = bench.device.clipNames;
    bench.device.clipNames.clear();
    expectWalk(bench, {{key(0xA2, 0x14), {0x80, 0x14}}});
    bench.device.clipNames = names;
    expectWalk(bench, {{key(0xA2, 0x15), {0x8A, 0x14, 0x00, 0x03, 0x00, 0x01, 'b'}}});
    // Another connection's handler keeps a place of its own.
    TessarayAmpCmdHandlerImpl other(bench.device);
    Bytes reply;
    // Sent without a first request, on the same deck: a new handler starts at 'a', where the
    // bench's own would now go on to 'c'. The two command bytes travel here as one 16-bit number,
    // with no data.
    other.handleCommand(0xA215, 0, nullptr, reply);
    EXPECT_EQ(reply, (Bytes{0x8A, 0x14, 0x00, 0x03, 0x00, 0x01, 'a'}));
}

// The alphabet over and over. 4096 is not a multiple of 26, so the second piece starts at 'o' and
// the third at 'c'; a piece repeated or out of order shows in the joined text.
std::string patternText(size_t size)
{
    std::string s(size, ' ');
    for (size_t i = 0; i < size; ++i)
        s[i] = char('a' + i % 26);
    return s;
}

// The piece of a reply 8A cmd2, flag, 16-bit length and the piece; its flag in `flag`.
std::string pieceOf(const Bytes& reply, uint8_t cmd2, int& flag)
{
    // No byte can equal -1, so a reply of the wrong form also fails the caller's check of the
    // flag.
    flag = -1;
    // The size is tested first, as the bytes read here and below exist only in a reply of at least
    // five.
    if (reply.size() < 5 || reply[0] != 0x8A || reply[1] != cmd2)
        return {};
    flag = reply[2];
    // The length counts the text without the five bytes before it: 10 00 stands for 4096.
    EXPECT_EQ(size_t(reply[3] << 8 | reply[4]), reply.size() - 5);
    return std::string(reply.begin() + 5, reply.end());
}

TEST(AmpClipCommands, AProjectsSettingsGoOutInPiecesOf4096)
{
    AmpHandlerBench bench;
    // 10000 characters make two full pieces and a rest: 4096 + 4096 + 1808.
    const std::string config = patternText(10000);
    bench.device.projectConfigs["P"] = config;
    bench.device.projectConfigs["small"] = "{}";

    int flag = 0;
    std::string got = pieceOf(bench.send(cat({key(0xAA, 0x36), field("P")})), 0x36, flag);
    // Going out, 01 marks a first piece with more to come, 00 a middle one and 02 the last.
    EXPECT_EQ(flag, 0x01);
    EXPECT_EQ(got.size(), 4096u);
    // A new request starts the transfer afresh.
    got = pieceOf(bench.send(cat({key(0xAA, 0x36), field("P")})), 0x36, flag);
    const struct {
        int flag;
        size_t size;
    } next[] = {{0x00, 4096}, {0x02, 1808}};
    for (const auto& expected : next) {
        const std::string piece = pieceOf(bench.send(cat({key(0xAA, 0x38), field("P")})), 0x38, flag);
        EXPECT_EQ(flag, expected.flag);
        EXPECT_EQ(piece.size(), expected.size);
        // Added to the first piece of the second request, which replaced the one read before it.
        // The comparison below therefore covers a single transfer from its start.
        got += piece;
    }
    EXPECT_EQ(got, config);
    // Once the last piece has gone out, a further request finds nothing left and gets the empty
    // reply.
    EXPECT_EQ(bench.send(cat({key(0xAA, 0x38), field("P")})), (Bytes{0x80, 0x38}));

    EXPECT_EQ(pieceOf(bench.send(cat({key(0xAA, 0x36), field("small")})), 0x36, flag), "{}");
    // Settings that fit in one piece go out marked as last, 02, and not as 03, the flag a single
    // piece carries when it comes in.
    EXPECT_EQ(flag, 0x02);
    // A project the deck does not know gets the empty reply; a name running past the data, or an
    // empty one, gets kNak.
    EXPECT_EQ(bench.send(cat({key(0xAA, 0x36), field("missing")})), (Bytes{0x80, 0x36}));
    EXPECT_EQ(bench.send(cat({key(0xAA, 0x36), {0, 9, 'P'}})), kNak);
    EXPECT_EQ(bench.send(cat({key(0xAA, 0x38), {0, 0}})), kNak);
}

TEST(AmpClipCommands, AProjectsSettingsComeInPiecesAndAreSetWhenTheLastArrives)
{
    // Coming in, flag 01 starts a text and 02 ends it, so 03 is a whole text in one piece and 00 a
    // middle piece. "{a", ",b" and "}" reach the deck as one call with {a,b}. A refused piece adds
    // nothing but leaves the earlier ones in place, so "{a" and "}" still make {a}.
    const struct {
        const char* what;
        std::vector<Bytes> commands;
        // One reply for each command, matched by index, so both lists must have the same length.
        std::vector<Bytes> replies;
        Calls calls;
        int32_t firstResult = 0; // what the deck answers the first text it is given
    } rows[] = {
        {"one piece", {cat({key(0xAA, 0x37), {0x03}, field("P"), field("{a}")})}, {kAck}, {"setProjectConfig(P, {a})"}},
        {"three pieces",
         {cat({key(0xAA, 0x37), {0x01}, field("P"), field("{a")}), cat({key(0xAA, 0x37), {0x00}, field("P"), field(",b")}),
          cat({key(0xAA, 0x37), {0x02}, field("P"), field("}")})},
         {kAck, kAck, kAck},
         {"setProjectConfig(P, {a,b})"}},
        {"a first piece starts again",
         {cat({key(0xAA, 0x37), {0x01}, field("P"), field("old")}), cat({key(0xAA, 0x37), {0x03}, field("P"), field("new")})},
         {kAck, kAck},
         {"setProjectConfig(P, new)"}},
        {"a piece past the data keeps what came before",
         {cat({key(0xAA, 0x37), {0x01}, field("P"), field("{a")}), cat({key(0xAA, 0x37), {0x00}, field("P"), {0, 9, 'x'}}),
          cat({key(0xAA, 0x37), {0x02}, field("P"), field("}")})},
         {kAck, kNak, kAck},
         {"setProjectConfig(P, {a})"}},
        {"an empty piece", {cat({key(0xAA, 0x37), {0x03}, field("P"), {0, 0}})}, {kNak}, {}},
        {"settings the deck does not apply, then a new text",
         {cat({key(0xAA, 0x37), {0x03}, field("P"), field("bad")}), cat({key(0xAA, 0x37), {0x03}, field("P"), field("ok")})},
         {kNak, kAck},
         {"setProjectConfig(P, bad)", "setProjectConfig(P, ok)"},
         -1},
        {"no name", {cat({key(0xAA, 0x37), {0x03}, {0, 4, 'P'}})}, {kNak}, {}},
        {"no flags", {key(0xAA, 0x37)}, {kNak}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        AmpHandlerBench bench;
        for (size_t i = 0; i < row.commands.size(); ++i) {
            // The deck gives firstResult until it has recorded a call, and 0 after that. In the
            // row with -1 the text "bad" is therefore refused and "ok" is taken by the same
            // handler.
            bench.device.callResult = bench.device.calls.empty() ? row.firstResult : 0;
            EXPECT_EQ(bench.send(row.commands[i]), row.replies[i]) << i;
        }
        // Compared after the last command, so a call made too early, for a piece that does not end
        // the text, would show up as an extra entry.
        EXPECT_EQ(bench.device.calls, row.calls);
    }
}

} // namespace
