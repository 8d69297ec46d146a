#include "system/TessarayAdrienneLTCDevice.h"
#include "system/TessarayAdrienneLTCHw.h"

#include "base/SystemInfo.h"

#include "../support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// A machine of 4 processors, neither VL nor VJ, unless a test says otherwise: those families
// configure the board at init and read it with the flagged selectors.
class MachineFamily {
public:
    explicit MachineFamily(int processors = 4) { overrideLogicalProcessorCount(processors); }
    // The count is set through a free function and not held in this object, so it has to be undone
    // here or the next test would inherit it.
    ~MachineFamily() { overrideLogicalProcessorCount(0); }
};

// The stand-in library's boards for one test, as its environment describes them.
class BoardEnvironment {
public:
    // The types are a comma-separated list, one entry for each board: "3,5" gives two boards. A
    // null heldReader leaves the reader variable unset. The object has to exist before init is
    // called, as that is when the boards are looked up.
    BoardEnvironment(const char* types, const char* heldReader, int processors = 4) : m_machine(processors)
    {
        set("TSY_AEC_BOARDS", types);
        set("TSY_AEC_LTC", heldReader);
    }
    ~BoardEnvironment()
    {
        unsetenv("TSY_AEC_BOARDS");
        unsetenv("TSY_AEC_LTC");
    }

private:
    static void set(const char* name, const char* value)
    {
        // Null and the empty string differ: null removes the variable, while "" defines it as
        // empty, which is how the NoBoard case asks for a library without boards.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    MachineFamily m_machine;
};

// One run of init. The devices field counts only the boards taken into the pool, not those found,
// and each entry of logLines is a substring that must occur somewhere in the log, in no checked
// order.
struct DriverCase {
    const char* name;
    const char* library;
    const char* boards;
    TessarayResult result;
    size_t devices;
    std::vector<std::string> logLines;
};

class AdrienneLTCHwInitTest : public ::testing::TestWithParam<DriverCase> {};

TEST_P(AdrienneLTCHwInitTest, LoadsTheLibraryAndPoolsTheSupportedBoards)
{
    const DriverCase& c = GetParam();
    const BoardEnvironment environment(c.boards, nullptr);
    TessarayAdrienneLTCHw driver(c.library);
    // Starts after the driver is built and before init, so the text searched below holds what init
    // logs.
    LogCapture log;
    EXPECT_EQ(driver.init(), c.result);
    const std::string text = log.text();
    for (const std::string& line : c.logLines)
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
    EXPECT_EQ(driver.deviceCount(), c.devices);
}

// The failures follow the order of the steps: the library loads, its version entry is present,
// boards are found. In "3,5" two boards are found, but type 3 at 0x1000 is ignored, so the type 5
// board at 0x1100 becomes device #0: the numbering counts pooled boards and not positions in the
// list.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdrienneLTCHwInitTest,
    ::testing::Values(
        DriverCase{"NoLibrary", "/nonexistent/libaec_nttc.so", "5", TSY_E_LTC_DLL_MISSING, 0,
                   {"AdrienneLTCHw: Unable to load /nonexistent/libaec_nttc.so"}},
        DriverCase{"NoVersionEntry", TSY_AEC_LIBRARY_NOINFO, "5", TSY_E_LTC_DLL_INVALID, 0,
                   {"AdrienneLTCHw: LTC timecode DLL not valid"}},
        DriverCase{"NoBoard", TSY_AEC_LIBRARY, "", TSY_E_LTC_NO_DEVICE, 0,
                   {"AdrienneLTCHw: Loaded: LTC timecode Version: 1.", "AdrienneLTCHw: No LTC devices found."}},
        DriverCase{"UnreadableBoardList", TSY_AEC_LIBRARY, "5,x", TSY_E_LTC_NO_DEVICE, 0,
                   {"AdrienneLTCHw: No LTC devices found."}},
        DriverCase{"UnsupportedThenSupported", TSY_AEC_LIBRARY, "3,5", TSY_OK, 1,
                   {"AdrienneLTCHw: 2 LTC device(s)s found",
                    "AdrienneLTCHw: Unsuported LTC device (type 3) detected at address 0x1000, ignoring...",
                    "AdrienneLTCHw: Supported LTC device #0 (type 5) detected at address 0x1100",
                    "AdrienneLTCDev: Tessaray LTC firmware revision: S1"}},
        DriverCase{"UsbReader", TSY_AEC_LIBRARY, "4", TSY_OK, 1,
                   {"AdrienneLTCHw: Supported LTC device #0 (type 4) detected at address 0x1000",
                    "USB LTC firmware revision: U4"}}),
    [](const ::testing::TestParamInfo<DriverCase>& info) { return std::string(info.param.name); });

TEST(AdrienneLTCHwTest, ASecondInitIsRefusedAndShutdownUnloads)
{
    const BoardEnvironment environment("5,4", nullptr);
    TessarayAdrienneLTCHw driver(TSY_AEC_LIBRARY);
    ASSERT_EQ(driver.init(), TSY_OK);
    // The refused call must leave the pool as it was: still two devices, neither doubled nor
    // emptied.
    EXPECT_EQ(driver.init(), TSY_E_FAIL);
    EXPECT_EQ(driver.deviceCount(), 2u);
    EXPECT_EQ(driver.getCapabilities(), 0x37);
    // Taken before the shutdown and kept after it, to show that a device still held by a caller
    // can be used once the library is gone.
    auto device = driver.acquireDevice(0);
    ASSERT_NE(device, nullptr);
    LogCapture log;
    driver.shutdown();
    EXPECT_NE(log.text().find("AdrienneLTCHw: Unloading " TSY_AEC_LIBRARY "a"), std::string::npos);
    // The device outlives the library: it reads its default and writes nothing.
    EXPECT_EQ(device->open({6, true, 1, 1}), TSY_OK);
    EXPECT_EQ(device->read().hours, 0);
    EXPECT_EQ(device->startGenerator(), TSY_E_FAIL);
}

TEST(AdrienneLTCHwTest, AVlMachineConfiguresTheBoardAtInitAndReadsTheFlaggedRegister)
{
    // Eight processors select the family that is configured at init, where the other tests keep
    // the default of 4. The held value gives each field its own byte: 01, 02, 03 and 04 become
    // hours, minutes, seconds and frames.
    const BoardEnvironment environment("5", "0x01020304", 8);
    TessarayAdrienneLTCHw driver(TSY_AEC_LIBRARY);
    ASSERT_EQ(driver.init(), TSY_OK);
    auto device = driver.acquireDevice(0);
    // Asked before open: the generator already runs from init, yet the device does not count as
    // open.
    EXPECT_TRUE(device->isGeneratorActive());
    EXPECT_FALSE(device->isOpen());
    ASSERT_EQ(device->open({6, true, 1, 1}), TSY_OK);
    const TessarayTimecodeValue value = device->read();
    EXPECT_EQ(value.hours, 1);
    EXPECT_EQ(value.minutes, 2);
    EXPECT_EQ(value.seconds, 3);
    EXPECT_EQ(value.frames, 4);
}

// The held text is the register in hexadecimal, with or without the 0x prefix; mode is passed on
// to open as its third value, and the gen mode stays 1.
struct ReaderCase {
    const char* held;
    int32_t mode;
    TessarayTimecodeValue expected;
};

class AdrienneLTCReaderTest : public ::testing::TestWithParam<ReaderCase> {};

// A board whose reader is held at one register value reads it back in the reader mode and,
// while its generator runs jam-synced, in the generator mode.
TEST_P(AdrienneLTCReaderTest, TheHeldReaderRegisterDecodes)
{
    const ReaderCase& c = GetParam();
    const BoardEnvironment environment("5", c.held);
    TessarayAdrienneLTCHw driver(TSY_AEC_LIBRARY);
    ASSERT_EQ(driver.init(), TSY_OK);
    auto device = driver.acquireDevice(0);
    ASSERT_EQ(device->open({6, true, c.mode, 1}), TSY_OK);
    EXPECT_TRUE(device->isOpen());
    EXPECT_TRUE(device->isGeneratorActive());
    const TessarayTimecodeValue value = device->read();
    EXPECT_EQ(value.hours, c.expected.hours);
    EXPECT_EQ(value.minutes, c.expected.minutes);
    EXPECT_EQ(value.seconds, c.expected.seconds);
    EXPECT_EQ(value.frames, c.expected.frames);
    EXPECT_EQ(value.dropFrame, c.expected.dropFrame);
    // Only the IRIG mode sets this flag; both modes used here must leave it false, even though
    // they share the read call.
    EXPECT_FALSE(value.irig);
}

// Fills just the fields that the reader test compares; the others keep their defaults.
TessarayTimecodeValue timecode(int32_t h, int32_t m, int32_t s, int32_t f, bool drop)
{
    TessarayTimecodeValue value;
    value.hours = h;
    value.minutes = m;
    value.seconds = s;
    value.frames = f;
    value.dropFrame = drop;
    return value;
}

// Each byte holds two decimal digits, from hours at the top to frames at the bottom. In 0x12345669
// the last byte is 0x69: bit 0x40 is the drop-frame flag and the remaining 0x29 is frame 29. The
// same digits ending in 0x29 give frame 29 without the flag. In 0xC0808000 the set bits lie above
// the tens digits, so each field reads 0.
INSTANTIATE_TEST_SUITE_P(Cases, AdrienneLTCReaderTest,
                         ::testing::Values(ReaderCase{"0x12345669", 1, timecode(12, 34, 56, 29, true)},
                                           ReaderCase{"12345629", 1, timecode(12, 34, 56, 29, false)},
                                           ReaderCase{"0x23595929", 2, timecode(23, 59, 59, 29, false)},
                                           // Bits outside the digits are masked off.
                                           ReaderCase{"0xC0808000", 1, timecode(0, 0, 0, 0, false)}));

// A type 4 board accepts the reader mode and refuses the generator mode. A successful open does
// not make isOpen true here, unlike on a type 5 board, so callers cannot use isOpen to tell
// whether this reader can be read.
TEST(AdrienneLTCDeviceTest, TheUsbReaderOnlyReads)
{
    const BoardEnvironment environment("4", "0x12345669");
    TessarayAdrienneLTCHw driver(TSY_AEC_LIBRARY);
    ASSERT_EQ(driver.init(), TSY_OK);
    auto device = driver.acquireDevice(0);
    EXPECT_EQ(device->getCapabilities(), 1);
    EXPECT_EQ(device->open({6, true, 2, 1}), TSY_E_FAIL);
    EXPECT_EQ(device->open({6, true, 1, 1}), TSY_OK);
    EXPECT_FALSE(device->isOpen());
    EXPECT_EQ(device->startGenerator(), TSY_E_FAIL);
    const TessarayTimecodeValue value = device->read();
    EXPECT_EQ(value.hours, 12);
    EXPECT_EQ(value.frames, 29);
    EXPECT_TRUE(value.dropFrame); // from the board's separate drop-frame register
}

// Each refusal must leave the device closed, or the next open in the loop would fail for being
// already open and log a different line. The pair 0, 0 is refused for its mode: gen mode 0 is
// itself accepted, as the IRIG test opens with mode 3 and gen mode 0.
TEST(AdrienneLTCDeviceTest, UnsupportedModesAreRefusedAndLeaveTheDeviceClosed)
{
    const BoardEnvironment environment("5", nullptr);
    TessarayAdrienneLTCHw driver(TSY_AEC_LIBRARY);
    ASSERT_EQ(driver.init(), TSY_OK);
    auto device = driver.acquireDevice(0);
    struct Refusal {
        int32_t mode;
        int32_t genMode;
        const char* line;
    };
    for (const Refusal& refusal : {Refusal{2, 2, "AdrienneLTCDev: Unsupported gen mode 2"},
                                   Refusal{4, 1, "AdrienneLTCDev: Unsupported mode 4"},
                                   Refusal{0, 0, "AdrienneLTCDev: Unsupported mode 0"}}) {
        LogCapture log;
        EXPECT_EQ(device->open({6, true, refusal.mode, refusal.genMode}), TSY_E_FAIL);
        EXPECT_NE(log.text().find(refusal.line), std::string::npos) << refusal.line;
        EXPECT_FALSE(device->isOpen());
    }
    ASSERT_EQ(device->open({6, true, 2, 1}), TSY_OK);
    LogCapture log;
    // An open device refuses another open even with a valid mode, so changing the mode takes a
    // close first.
    EXPECT_EQ(device->open({6, true, 1, 1}), TSY_E_FAIL);
    EXPECT_NE(log.text().find("AdrienneLTCDev: open called when already open"), std::string::npos);
    device->close();
    EXPECT_FALSE(device->isOpen());
    EXPECT_EQ(device->open({6, true, 1, 1}), TSY_OK);
}

// A board of registers set by the test, reached through the library's calls, that counts the
// writes to each register and can refuse them.
struct FakeBoard {
    // Indexing with [] inserts a zero for a missing register, after which fakeRead4 finds it. A
    // test that needs an unreadable register must therefore not index it beforehand.
    std::map<uint16_t, uint32_t> registers;
    std::map<uint16_t, int> writes;
    bool refuseWrites = false;
};
// The library's calls are plain function pointers with no argument for a context, so the fakes
// find their board here. It is set only while a FakeBoardTest fixture is alive.
FakeBoard* g_board = nullptr;

// Returns 1 on success and 0 on failure. A register that was neither set by the test nor written
// by the device counts as unreadable, and data is then left untouched. The unnamed third argument
// is ignored, so all calls reach the same board.
int fakeRead4(uint32_t* data, uint16_t* selector, uint16_t*)
{
    const auto found = g_board->registers.find(*selector);
    if (found == g_board->registers.end())
        return 0;
    *data = found->second;
    return 1;
}

int fakeWrite4(uint32_t* data, uint16_t* selector, uint16_t*)
{
    // Checked before anything is recorded: a refused write changes neither the register nor its
    // count.
    if (g_board->refuseWrites)
        return 0;
    ++g_board->writes[*selector];
    g_board->registers[*selector] = *data;
    return 1;
}

int fakeCommand(uint8_t*, uint16_t*, uint16_t*) { return 1; }

// The entry points are filled in the constructor's body, after m_device has been built with the
// same shared table, so the device must look them up when it calls and not while it is being
// constructed. m_machine comes first, so that the processor count is in place before the device
// exists.
class FakeBoardTest : public ::testing::Test {
protected:
    FakeBoardTest()
    {
        g_board = &m_board;
        m_entries->set(aecpctc::Read4Bytes, reinterpret_cast<void*>(&fakeRead4));
        m_entries->set(aecpctc::Write4Bytes, reinterpret_cast<void*>(&fakeWrite4));
        m_entries->set(aecpctc::SendCommand, reinterpret_cast<void*>(&fakeCommand));
    }
    ~FakeBoardTest() override { g_board = nullptr; }

    MachineFamily m_machine;
    FakeBoard m_board;
    std::shared_ptr<AecLtcEntryPoints> m_entries = std::make_shared<AecLtcEntryPoints>();
    TessarayAdrienneLTCDevice m_device{5, 0x1000, m_entries};
};

TEST_F(FakeBoardTest, TheGeneratorControlIsWrittenOnlyOnAChange)
{
    ASSERT_EQ(m_device.open({6, true, 1, 1}), TSY_OK);
    EXPECT_EQ(m_board.registers[0x020A], 0x10001u);
    EXPECT_EQ(m_board.registers[0x0005], 0x111u);
    EXPECT_EQ(m_board.registers[0xE000], 0x42100E1u);
    EXPECT_EQ(m_device.isGeneratorEnabled(), 1);
    // Taken after open because open itself writes this register; the later checks count from here.
    const int afterOpen = m_board.writes[0x020A];
    EXPECT_EQ(m_device.startGenerator(), TSY_OK);
    EXPECT_EQ(m_board.writes[0x020A], afterOpen);

    EXPECT_EQ(m_device.stopGenerator(), TSY_OK);
    EXPECT_EQ(m_board.registers[0x020A], 0x10000u);
    EXPECT_EQ(m_device.startGenerator(), TSY_OK);
    EXPECT_EQ(m_device.startGenerator(), TSY_OK);
    // Stop writes once and the first start writes once; the second start finds the generator
    // running and writes nothing, which makes two. Stopping clears only the lowest bit, from
    // 0x10001 to 0x10000.
    EXPECT_EQ(m_board.writes[0x020A], afterOpen + 2);
    EXPECT_EQ(m_board.registers[0x020A], 0x10001u);

    // A refused write keeps what the device knows of the board.
    m_board.refuseWrites = true;
    LogCapture log;
    EXPECT_EQ(m_device.stopGenerator(), TSY_E_FAIL);
    EXPECT_NE(log.text().find("AdrienneLTCDev: Failed to write to gen ctrl register"), std::string::npos);
    EXPECT_EQ(m_device.isGeneratorEnabled(), 1);
    m_board.refuseWrites = false;
    // Works only because the refused stop left the generator recorded as enabled. Had the device
    // noted it as stopped, this call would see no change, skip the write and leave the board
    // running.
    EXPECT_EQ(m_device.stopGenerator(), TSY_OK);
    EXPECT_EQ(m_board.registers[0x020A], 0x10000u);
}

// No register is set and the device is not opened, so the status read fails in fakeRead4 and the
// answer falls back to false with a log line.
TEST_F(FakeBoardTest, AnUnreadableStatusRegisterReadsAsNoGenerator)
{
    LogCapture log;
    EXPECT_FALSE(m_device.isGeneratorActive());
    EXPECT_NE(log.text().find("AdrienneLTCDev: Cannot read gen status register"), std::string::npos);
}

struct IrigCase {
    uint32_t dayRegister;
    uint32_t yearRegister;
    int32_t year;
    int32_t dayOfYear;
    int32_t month;
    int32_t day;
};

class IrigDateTest : public FakeBoardTest, public ::testing::WithParamInterface<IrigCase> {};

TEST_P(IrigDateTest, TheDateComesFromTheDayOfYear)
{
    const IrigCase& c = GetParam();
    // The time has the same two-digit bytes as LTC, but the last one holds hundredths of a second:
    // 78 becomes 780 milliseconds and frames stay 0.
    m_board.registers[0x0304] = 0x12345678;
    m_board.registers[0x8305] = c.dayRegister;
    m_board.registers[0x8308] = c.yearRegister;
    ASSERT_EQ(m_device.open({6, true, 3, 0}), TSY_OK);
    const TessarayTimecodeValue value = m_device.read();
    EXPECT_TRUE(value.irig);
    EXPECT_EQ(value.hours, 12);
    EXPECT_EQ(value.minutes, 34);
    EXPECT_EQ(value.seconds, 56);
    EXPECT_EQ(value.milliseconds, 780);
    EXPECT_EQ(value.frames, 0);
    EXPECT_EQ(value.year, c.year);
    EXPECT_EQ(value.dayOfYear, c.dayOfYear);
    EXPECT_EQ(value.month, c.month);
    EXPECT_EQ(value.day, c.day);
}

// The year's digits: units in bits 19-16, tens in bits 24-21.
constexpr uint32_t yearRegister(int tens, int units) { return uint32_t(tens) << 21 | uint32_t(units) << 16; }

// The day register holds decimal digits, so 0x060 is day 60. In year 24, a leap year, January's 31
// days leave 29, giving February 29; in year 23 the first two months have 59 days, giving March 1.
// Day 366 does not exist in year 23 and comes out as month 13 with the day left at 366. For year
// 24, yearRegister(2, 4) is 0x400000 | 0x40000 = 0x440000.
INSTANTIATE_TEST_SUITE_P(Cases, IrigDateTest,
                         ::testing::Values(IrigCase{0x060, yearRegister(2, 4), 24, 60, 2, 29},
                                           IrigCase{0x060, yearRegister(2, 3), 23, 60, 3, 1},
                                           IrigCase{0x366, yearRegister(2, 3), 23, 366, 13, 366},
                                           IrigCase{0x001, yearRegister(0, 0), 0, 1, 1, 1},
                                           IrigCase{0x365, yearRegister(2, 3), 23, 365, 12, 31}));

// Address 0 stands for no board. Opening still succeeds and reading gives zeros, while starting
// the generator fails and it never counts as enabled. The entry table is left empty, so no fake is
// reachable.
TEST(AdrienneLTCDeviceTest, WithoutABoardAddressNothingIsReadOrWritten)
{
    const MachineFamily machine;
    TessarayAdrienneLTCDevice device(5, 0, std::make_shared<AecLtcEntryPoints>());
    EXPECT_EQ(device.open({6, true, 1, 1}), TSY_OK);
    const TessarayTimecodeValue value = device.read();
    EXPECT_EQ(value.hours + value.minutes + value.seconds + value.frames, 0);
    EXPECT_EQ(device.startGenerator(), TSY_E_FAIL);
    EXPECT_EQ(device.isGeneratorEnabled(), 0);
}

} // namespace
