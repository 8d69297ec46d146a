// The jog/shuttle keypad's input reports, and the replay of HID reports that stands in for the
// keypad: replay files written by Python, the events cut out of each report, and the scripted
// device's reads and writes.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "../support/Waiting.h"

#include "system/HidReplayFile.h"
#include "system/JogReport.h"
#include "system/ScriptedHidDevice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

std::string describe(const JogReport& report)
{
    switch (report.kind) {
    case JogReport::Kind::Empty:
        return "empty";
    case JogReport::Kind::Malformed:
        return "malformed";
    case JogReport::Kind::Event:
        break;
    }
    char text[16];
    snprintf(text, sizeof text, "event %02x", report.event);
    return text;
}

// Every read of a device up to the first one that finds nothing, described.
std::vector<std::string> readAll(HidDevice& device)
{
    std::vector<std::string> seen;
    for (;;) {
        unsigned char buffer[64];
        const int got = device.read(buffer, sizeof buffer, 0);
        if (got == 0)
            return seen;
        seen.push_back(got < 0 ? "failed" : describe(parseJogReport({buffer, size_t(got)})));
    }
}

} // namespace

TEST(JogReportTest, AReportHoldsOneEventAfterAnOptionalReportId)
{
    struct Row {
        Bytes report;
        std::string expected;
    };
    const Row rows[] = {
        {{0x00, 0x4D}, "event 4d"},
        {{0x4D}, "event 4d"},
        {{0x00, 0x00}, "event 00"},
        {{0x00, 0xFF}, "event ff"},
        {{0x00}, "empty"},
        {{}, "empty"},
        {{0x00, 0x4D, 0x4E}, "malformed"},
        {{0x41, 0x52}, "malformed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.report));
        EXPECT_EQ(describe(parseJogReport(row.report)), row.expected);
    }
}

// The file is written by Python from the record layout alone: a count byte, then the bytes; the
// count 0xFF for a failed read.
TEST(JogReportTest, AReplayFileWrittenByPythonReplaysItsReportsInOrder)
{
    TempFolder folder;
    const std::string path = folder.path() + "/jog.bin";
    int status = -1;
    runTool("python3 -c " +
                    shellQuote("import sys\n"
                               "records = [b'\\x00\\x42', b'\\x00\\x4d', b'\\x00', None, b'\\x81', b'\\x00\\x80\\x80']\n"
                               "out = b''.join(b'\\xff' if r is None else bytes([len(r)]) + r for r in records)\n"
                               "open(sys.argv[1], 'wb').write(out)\n") +
                    " " + shellQuote(path),
            &status);
    ASSERT_EQ(status, 0);
    const Bytes file = readFileBytes(path);
    const auto reads = parseHidReplay(file);
    ASSERT_TRUE(reads);
    ScriptedHidDevice device(*reads);
    // The lone report ID is a read of one byte that holds no event.
    EXPECT_EQ(readAll(device),
              (std::vector<std::string>{"event 42", "event 4d", "empty", "failed", "event 81", "malformed"}));

    // A record that runs past the end of the file refuses the whole file.
    Bytes cut = file;
    cut.push_back(3);
    cut.push_back(0x00);
    EXPECT_FALSE(parseHidReplay(cut));
    EXPECT_TRUE(parseHidReplay(Bytes{})->empty());
    // A file still being written gives its whole records, and leaves the cut one for later.
    const std::vector<HidReplayRecord> whole = parseHidReplayPrefix(cut);
    ASSERT_EQ(whole.size(), reads->size());
    size_t taken = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(whole[i].read.bytes, (*reads)[i].bytes);
        EXPECT_EQ(whole[i].read.fails, (*reads)[i].fails);
        taken += whole[i].bytes;
    }
    EXPECT_EQ(taken, file.size());
}

TEST(JogReportTest, TheScriptedDeviceCutsLongReportsKeepsWritesAndWaitsToBeFed)
{
    ScriptedHidDevice device({{{0x00, 0x01, 0x02, 0x03}}}, L"maker", L"", L"12");
    EXPECT_EQ(device.manufacturer(), std::wstring(L"maker"));
    EXPECT_FALSE(device.product());
    EXPECT_EQ(device.serialNumber(), std::wstring(L"12"));

    unsigned char buffer[2] = {};
    EXPECT_EQ(device.read(buffer, sizeof buffer, 0), 2);
    EXPECT_EQ(buffer[1], 0x01);
    EXPECT_EQ(device.read(buffer, sizeof buffer, 0), 0);

    const unsigned char led[] = {0x00, 0x93};
    EXPECT_EQ(device.write(led, sizeof led), 2);
    device.setWritesFail(true);
    EXPECT_EQ(device.write(led, sizeof led), -1);
    EXPECT_EQ(device.writes(), (std::vector<std::vector<unsigned char>>{{0x00, 0x93}}));

    // A read waiting on an empty script takes what another thread feeds.
    int got = 0;
    std::thread reader([&] { got = device.read(buffer, sizeof buffer, int(kMustSucceedMs)); });
    device.feed({{{0x00, 0x4F}}});
    reader.join();
    EXPECT_EQ(got, 2);
    EXPECT_EQ(buffer[1], 0x4F);
    EXPECT_EQ(device.readsLeft(), 0u);
}

// A replay file read as it grows: the next keypad an opener finds goes on with the first record
// the last one did not hand out, a record cut short waits for its rest, and a removed file fails
// reads and is found by no opener.
TEST(JogReportTest, AFollowedReplayFileGoesOnWhereTheLastKeypadStopped)
{
    TempFolder folder;
    const std::string path = folder.path() + "/jog.bin";
    writeFileBytes(path, {2, 0x00, 0x42, 0xFF, 2, 0x00, 0x4D, 2, 0x00});
    const HidDeviceOpener open = followHidReplay(path);
    std::unique_ptr<HidDevice> first = open(0x0461, 0x0020);
    ASSERT_TRUE(first);
    unsigned char buffer[8] = {};
    EXPECT_EQ(first->read(buffer, sizeof buffer, 0), 2);
    EXPECT_EQ(buffer[1], 0x42);
    EXPECT_EQ(first->read(buffer, sizeof buffer, 0), -1);
    first.reset();

    std::unique_ptr<HidDevice> again = open(0x0461, 0x0020);
    ASSERT_TRUE(again);
    EXPECT_EQ(readAll(*again), std::vector<std::string>{"event 4d"});
    Bytes grown = readFileBytes(path);
    grown.push_back(0x4E);
    writeFileBytes(path, grown);
    EXPECT_EQ(readAll(*again), std::vector<std::string>{"event 4e"});

    ASSERT_EQ(std::remove(path.c_str()), 0);
    EXPECT_EQ(again->read(buffer, sizeof buffer, 0), -1);
    EXPECT_FALSE(open(0x0461, 0x0020));
}
