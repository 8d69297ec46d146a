/*
 * Checks the serial port layer from its settings up to its blocking reads and writes. Line
 * settings and names are tested on plain values, while opening, reading and writing run against a
 * pseudo-terminal pair, so no serial hardware is needed. The input and output tests share a
 * fixture that opens and configures the port, then passes one stop event into each call. Results
 * are judged by byte count, error code and the flags telling whether a call waited or was stopped.
 */
#include "deckctrl/SerialPort.h"

#include "../support/TempFolder.h"
#include "PtyPair.h"
#include "deckctrl/ComDevicePath.h"
#include "utils/Prefs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(SerialPortTest, LineSettingsGiveRawBytesAndTheLineFormat)
{
    struct Row {
        SerialLineSettings settings;
        tcflag_t cflagSet;
        tcflag_t cflagClear;
        speed_t speed;
        bool parityChecked;
    };
    const Row rows[] = {
        {{38400, 8, SerialParity::Odd, SerialStopBits::One}, CS8 | PARENB | PARODD | CLOCAL | CREAD, CSTOPB | CMSPAR,
         B38400, true},
        {{9600, 8, SerialParity::None, SerialStopBits::One}, CS8 | CLOCAL | CREAD, PARENB | CSTOPB, B9600, false},
        {{19200, 7, SerialParity::Even, SerialStopBits::Two}, CS7 | PARENB | CSTOPB, PARODD | CMSPAR, B19200, true},
        {{115200, 8, SerialParity::Space, SerialStopBits::One}, CS8 | PARENB | CMSPAR, PARODD, B115200, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.settings.baudRate);
        termios state{};
        // The state starts with the flags that raw mode must remove, so a function that only set
        // bits and cleared none would fail below.
        state.c_lflag = ECHO | ICANON | ISIG;
        state.c_iflag = ICRNL | IXON;
        state.c_oflag = OPOST;
        // These bits are wrong for at least one row each: the 9600 row needs CSTOPB gone, and the
        // even and space rows need PARODD gone.
        state.c_cflag = CS5 | PARODD | CSTOPB;
        ASSERT_EQ(applyLineSettings(state, row.settings), 0);
        // The character size is a multi-bit field and is compared whole. On Linux the bits of CS7
        // are contained in CS8, so a plain bit test would accept 8 bits where 7 were asked for.
        EXPECT_EQ(state.c_cflag & CSIZE, row.cflagSet & CSIZE);
        EXPECT_EQ(state.c_cflag & (row.cflagSet & ~CSIZE), row.cflagSet & ~CSIZE);
        EXPECT_EQ(state.c_cflag & row.cflagClear, 0u);
        EXPECT_EQ(cfgetispeed(&state), row.speed);
        EXPECT_EQ(cfgetospeed(&state), row.speed);
        EXPECT_EQ((state.c_iflag & INPCK) != 0, row.parityChecked);
        EXPECT_EQ(state.c_lflag & (ECHO | ICANON | ISIG), 0u);
        EXPECT_EQ(state.c_iflag & (ICRNL | IXON), 0u);
        EXPECT_EQ(state.c_oflag & OPOST, 0u);
    }
    // Each row spoils one field of the accepted 38400, 8, odd, 1 combination, so the refusal can
    // only come from that field. One and a half stop bits is refused here although it has a name.
    const SerialLineSettings refused[] = {
        {12345, 8, SerialParity::Odd, SerialStopBits::One},
        {38400, 9, SerialParity::Odd, SerialStopBits::One},
        {38400, 8, SerialParity(7), SerialStopBits::One},
        {38400, 8, SerialParity::Odd, SerialStopBits::OneAndHalf},
    };
    for (const SerialLineSettings& settings : refused) {
        termios state{};
        EXPECT_EQ(applyLineSettings(state, settings), EINVAL);
    }
}

TEST(SerialPortTest, ParityAndStopBitNames)
{
    const char* const parities[] = {"none", "odd", "even", "mark", "space", "invalid"};
    for (int code = 0; code < 6; ++code)
        EXPECT_STREQ(serialParityName(code), parities[code]);
    EXPECT_STREQ(serialParityName(-1), "invalid");
    const char* const stopBits[] = {"1", "1.5", "2", "invalid"};
    for (int code = 0; code < 4; ++code)
        EXPECT_STREQ(serialStopBitsName(code), stopBits[code]);
}

TEST(SerialPortTest, OpensOnlyExistingTerminals)
{
    TempFolder folder;
    writeFileBytes(folder / "plain", {0x00});
    SerialPort port;
    EXPECT_EQ(port.open(folder / "missing"), ENOENT);
    EXPECT_EQ(port.open(folder / "plain"), ENOTTY);
    EXPECT_FALSE(port.isOpen());
    // Neither failed open may leave a descriptor behind, so there is nothing to close.
    EXPECT_EQ(port.close(), EBADF);

    // A pseudo-terminal keeps what the last opener set; setting it up again still works,
    // whatever the kernel makes of the parity.
    PtyPair line;
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_EQ(port.open(line.path()), 0);
        termios state{};
        ASSERT_EQ(port.getState(state), 0);
        ASSERT_EQ(applyLineSettings(state, {38400, 8, SerialParity::Odd, SerialStopBits::One}), 0);
        EXPECT_EQ(port.setState(state), 0);
        termios applied{};
        ASSERT_EQ(port.getState(applied), 0);
        EXPECT_EQ(applied.c_lflag & (ECHO | ICANON), 0u);
        EXPECT_EQ(port.close(), 0);
        EXPECT_EQ(port.close(), EBADF);
    }
}

// A port on a pseudo-terminal whose peer side the test holds, raw, with the time-outs given.
struct PortOnLine {
    // The constructor throws because gtest's ASSERT macros cannot be used in one. The conditions
    // run left to right: the state must be read from the open port before the settings are applied
    // to it and written back.
    explicit PortOnLine(const SerialTimeouts& timeouts)
    {
        termios state{};
        if (port.open(line.path()) != 0 || port.getState(state) != 0 ||
            applyLineSettings(state, {38400, 8, SerialParity::Odd, SerialStopBits::One}) != 0 ||
            port.setState(state) != 0 || !stop.valid())
            throw std::runtime_error("cannot set up the port");
        port.setTimeouts(timeouts);
    }
    // Members are destroyed in reverse order, so the port goes before the line it is open on.
    PtyPair line;
    SerialPort port;
    PollWakeup stop;
};

TEST(SerialPortTest, ReadsReturnWhatCameWithinTheTimeouts)
{
    // Nothing comes within the total time-out: nothing read, and that is no failure.
    {
        PortOnLine on({0, 0, 1, 0, 0});
        uint8_t buffer[8];
        const SerialIoResult read = on.port.read(buffer, sizeof buffer, on.stop);
        EXPECT_EQ(read.bytes, 0u);
        EXPECT_EQ(read.error, 0);
        EXPECT_FALSE(read.stopped);
        EXPECT_TRUE(read.waited);
    }
    // Three bytes of eight asked for: each read ends after the gap that follows what came,
    // without waiting for the other five.
    {
        // Only the gap time-out is set.
        PortOnLine on({1, 0, 0, 0, 0});
        ASSERT_TRUE(on.line.send({1, 2, 3}));
        std::vector<uint8_t> got;
        // The three bytes may arrive split over several reads, for example one and then two, so
        // they are collected until complete.
        while (got.size() < 3) {
            uint8_t buffer[8] = {};
            const SerialIoResult read = on.port.read(buffer, sizeof buffer, on.stop);
            ASSERT_EQ(read.error, 0);
            ASSERT_LE(got.size() + read.bytes, 3u);
            got.insert(got.end(), buffer, buffer + read.bytes);
        }
        EXPECT_EQ(got, (std::vector<uint8_t>{1, 2, 3}));
    }
    // A hung-up line fails the read at once rather than reporting quiet time-outs for ever.
    {
        // With every time-out zero, no time-out can end this read; only the hang-up can.
        PortOnLine on({0, 0, 0, 0, 0});
        on.line.closePeer();
        uint8_t buffer[8];
        EXPECT_EQ(on.port.read(buffer, sizeof buffer, on.stop).error, EIO);
    }
}

TEST(SerialPortTest, TheStopEventEndsWaitsWithoutLimit)
{
    PortOnLine on({0, 0, 0, 0, 0});
    // The stop may be set before the read starts or while it waits. Both must end it, so whether
    // it waited is not checked.
    std::thread stopper([&] { on.stop.set(); });
    uint8_t buffer[8];
    const SerialIoResult read = on.port.read(buffer, sizeof buffer, on.stop);
    stopper.join();
    EXPECT_TRUE(read.stopped);
    EXPECT_EQ(read.bytes, 0u);
    EXPECT_EQ(read.error, 0);

    // The peer takes nothing: the write fills the line, and its first wait ends on the stop.
    const std::vector<uint8_t> many(1 << 20, 0x5A);
    // The stop is still set from the read above, yet the write first sends what the line accepts.
    // Unlike a stopped read, which reports no error, a stopped write reports ECANCELED, since part
    // of its data was not sent.
    const SerialIoResult written = on.port.write(many.data(), many.size(), on.stop);
    EXPECT_TRUE(written.stopped);
    EXPECT_TRUE(written.waited);
    EXPECT_EQ(written.error, ECANCELED);
    EXPECT_LT(written.bytes, many.size());
}

TEST(SerialPortTest, AWriteNotDoneInTimeFails)
{
    PortOnLine on({0, 0, 0, 0, 1});
    const std::vector<uint8_t> many(1 << 20, 0x5A);
    const SerialIoResult written = on.port.write(many.data(), many.size(), on.stop);
    // The time-out may run out before the first wait, so only its outcome is checked.
    EXPECT_EQ(written.error, ETIMEDOUT);
    EXPECT_LT(written.bytes, many.size());

    // The first line is still full of unread bytes, so a new pair is needed to show that a write
    // which fits succeeds under the same time-out.
    PortOnLine fresh({0, 0, 0, 0, 1});
    ASSERT_EQ(fresh.port.write(many.data(), 3, fresh.stop).error, 0);
    EXPECT_EQ(fresh.line.receive(3), (std::vector<uint8_t>{0x5A, 0x5A, 0x5A}));
}

TEST(SerialPortTest, ComNumbersMapToDevicePaths)
{
    TempFolder folder;
    // The working folder must change before the preference is written, so that the value lands in
    // the temporary folder.
    WorkingFolderScope inFolder(folder.path());
    writePrefsValue("com_device_2", QString("/dev/pts/7"));
    struct Row {
        int com;
        const char* path;
    };
    // Without a preference, COM n maps to ttyS(n-1), so 12 gives ttyS11. COM 2 would give ttyS1,
    // but its preference wins, and 0 gives an empty path.
    for (const Row row : {Row{1, "/dev/ttyS0"}, Row{2, "/dev/pts/7"}, Row{12, "/dev/ttyS11"}, Row{0, ""}}) {
        SCOPED_TRACE(row.com);
        EXPECT_EQ(comDevicePath(row.com), row.path);
    }
}

} // namespace
