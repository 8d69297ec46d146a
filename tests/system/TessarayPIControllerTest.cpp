#include "system/TessarayPIController.h"

#include "system/PIErrorText.h"

#include "FakePIEHid.h"

#include "../support/LogCapture.h"
#include "../support/QtApplication.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "../support/Waiting.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

using Bytes = std::vector<uint8_t>;

// The default usage page is the one the controller opens: the XK-12 test lists a keypad that
// differs only in having page 0x01, and it is passed over.
FakePIKeypad keypad(uint32_t productId, uint32_t handle, uint32_t usagePage = 0x0C)
{
    return {{productId, 0, usagePage, handle}};
}

// A report with the key bytes of columns 0 to 3, the jog and the shuttle byte.
Bytes report(std::array<uint8_t, 4> keys, uint8_t jog = 0, uint8_t shuttle = 0)
{
    // Three bytes come before the keys, so column 0 is at index 3, the jog at index 7 and the
    // shuttle at index 8, nine bytes in all.
    return {0, 0, 0, keys[0], keys[1], keys[2], keys[3], jog, shuttle};
}

// The padded output report of a command, as the keypad receives it.
Bytes command(std::array<uint8_t, 4> bytes, size_t length = 36)
{
    // The buffer starts as zeros and the four command bytes go over its front, so length must be
    // at least 4.
    Bytes padded(length, 0);
    std::copy(bytes.begin(), bytes.end(), padded.begin());
    return padded;
}

// Stands in for the application's window and records the keypad events it is sent, in order.
// wParam carries the key number or the jog or shuttle byte, and lParam the handle of the keypad.
class KeypadWindow : public QObject {
public:
    struct Seen {
        int type;
        uint32_t wParam;
        uint32_t lParam;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;

    bool event(QEvent* event) override
    {
        // The range takes in the jog, shuttle, key-down and key-up events. The cast below rests on
        // it: an event with a type in this range has to be a PIKeypadEvent.
        if (event->type() >= WM_PI_JOG && event->type() <= WM_PI_KEY_UP) {
            const auto* key = static_cast<PIKeypadEvent*>(event);
            seen.push_back({int(event->type()), key->wParam(), key->lParam()});
            return true;
        }
        return QObject::event(event);
    }
    std::vector<Seen> take()
    {
        // The controller posts its events, so they wait in Qt's queue until they are delivered
        // here. The exchange then empties the record, and each call returns only what came since
        // the last one.
        QCoreApplication::sendPostedEvents(this);
        return std::exchange(seen, {});
    }
};

class PIController : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureQtApplication();
        fake().reset();
    }
    static FakePIEHidState& fake() { return FakePIEHidState::get(); }
    static TessarayPIController::LibraryLoader library()
    {
        // Each controller gets a library object of its own, yet the test can still script and
        // inspect it through FakePIEHidState.
        return [] { return std::make_unique<FakePIEHidLibrary>(); };
    }
};

TEST_F(PIController, WithoutAKeypadStartsEmpty)
{
    TessarayPIController controller(library());
    LogCapture log;
    // Having no keypad is a normal start, not a failure.
    EXPECT_EQ(controller.init(), TSY_OK);
    EXPECT_NE(log.text().find("TessarayPIController: No PI devices found."), std::string::npos);
    EXPECT_EQ(controller.getDeviceCount(), 0u);
    // An index past the end gives the same value that a listener passes to hear all keypads, so
    // check the count before using the handle as a filter.
    EXPECT_EQ(controller.getDeviceHandle(0), kEveryControllerDevice);
    EXPECT_TRUE(fake().writes.empty());
    EXPECT_LT(controller.setIndicatorLed6On(), 0);
}

TEST_F(PIController, OpensTheXk12KeypadsAndSetsUpTheFirst)
{
    // Only 11 and 15 are opened. Keypad 12 has the wrong usage page, 13 an unknown product ID, and
    // 14 is a known product whose setup fails with error 205, so it gets no "Found Device" line.
    fake().keypads = {keypad(1062, 11), keypad(1062, 12, 0x01), keypad(999, 13), keypad(1063, 14), keypad(1064, 15)};
    fake().keypads[3].setupError = 205;
    TessarayPIController controller(library());
    LogCapture log;
    ASSERT_EQ(controller.init(), TSY_OK);
    const std::string text = log.text();
    for (const char* line : {"Found Device: XK-12 Jog & Shuttle, PID=1062 or PID #1",
                             "Found Device: XK-12 Jog & Shuttle, PID=1064 or PID #2",
                             "TessarayPIController: Error 205: Cannot open read handle",
                             "TessarayPIController: Error setting up PI Device.", "Found and initialized 2 PI Controllers"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("PID=1063"), std::string::npos);
    ASSERT_EQ(controller.getDeviceCount(), 2u);
    EXPECT_EQ(controller.getDeviceHandle(0), 11u);
    EXPECT_EQ(controller.getDeviceHandle(1), 15u);
    // All five set-up commands go to handle 11; the second keypad is opened but gets none.
    const std::vector<std::pair<uint32_t, Bytes>> expected = {
        {11, command({0x00, 0xBB, 255, 255})}, {11, command({0x00, 0xB3, 6, 1})}, {11, command({0x00, 0xB3, 7, 0})},
        {11, command({0x00, 0xB6, 0, 0})},     {11, command({0x00, 0xB6, 1, 0})}};
    EXPECT_EQ(fake().writes, expected);

    controller.shutdown();
    EXPECT_TRUE(fake().callbacks.empty());
    // Keypads are closed in the order they were opened, and 14, whose setup failed, is not among
    // them.
    EXPECT_EQ(fake().closed, (std::vector<uint32_t>{11, 15}));
    EXPECT_EQ(controller.getDeviceCount(), 0u);
}

TEST_F(PIController, RefusesALibraryThatIsAbsentIncompleteOrCannotScan)
{
    {
        // A loader may return null, and init has to turn that into a failure.
        TessarayPIController controller([] { return std::unique_ptr<PIEHidLibrary>(); });
        EXPECT_EQ(controller.init(), TSY_E_FAIL);
    }
    fake().keypads = {keypad(1062, 11)};
    // One absent function is enough to refuse the library, even with a good keypad attached.
    fake().missing = {"SetErrorCallback"};
    {
        TessarayPIController controller(library());
        EXPECT_EQ(controller.init(), TSY_E_FAIL);
        EXPECT_EQ(controller.getDeviceCount(), 0u);
    }
    // The missing function must be put back, or init would fail for that reason and never show the
    // scan error.
    fake().missing.clear();
    fake().enumerateError = 103;
    {
        TessarayPIController controller(library());
        LogCapture log;
        EXPECT_EQ(controller.init(), TSY_E_FAIL);
        const std::string text = log.text();
        EXPECT_NE(text.find("TessarayPIController: Error 103: Other enumeration error"), std::string::npos) << text;
        EXPECT_NE(text.find("TessarayPIController: Error scanning for devices."), std::string::npos) << text;
        EXPECT_LT(controller.setIndicatorLed6On(), 0);
    }
    EXPECT_TRUE(fake().writes.empty());
}

TEST_F(PIController, ErrorTextsFollowTheLibrarysCodes)
{
    // The last two codes have no text of their own; they get the fallback string and not a null
    // pointer.
    const std::pair<uint32_t, const char*> cases[] = {
        {101, "Bad HID device information set handle"},
        {401, "Bad interface handle"},
        {603, "Could not acquire data mutex"},
        {306, "Could not release data mutex"},
        {507, "Handle Invalid or Device_Not_Found (probably device unplugged)"},
        {414, "cannot write queue a fast write while slow writes are still pending"},
        {0, "Unknown error."},
        {999, "Unknown error."},
    };
    for (const auto& [code, text] : cases)
        EXPECT_STREQ(piErrorText(code), text) << code;
}

TEST_F(PIController, WritesKeyBacklightsAndReportsWhatTheKeypadRefuses)
{
    fake().keypads = {keypad(1062, 11), keypad(1064, 15)};
    TessarayPIController controller(library());
    ASSERT_EQ(controller.init(), TSY_OK);
    // Drops the lamp commands that init sent, so the list below holds the backlight writes alone.
    fake().writes.clear();
    // The lamp index is column * 8 + row, with 32 added for the second bank. Key 5 is row 1,
    // column 1, giving 9 and 41; key 11 is row 2, column 3, giving 26 and 58. The two values after
    // the key are the states for the two banks. Without a handle the command goes to the first
    // keypad.
    EXPECT_EQ(controller.setKeyBacklight(5, 1, 2, 15), TSY_OK);
    EXPECT_EQ(controller.setKeyBacklight(11, 0, 1), TSY_OK);
    const std::vector<std::pair<uint32_t, Bytes>> expected = {{15, command({0x00, 0xB5, 9, 1})},
                                                              {15, command({0x00, 0xB5, 41, 2})},
                                                              {11, command({0x00, 0xB5, 26, 0})},
                                                              {11, command({0x00, 0xB5, 58, 1})}};
    EXPECT_EQ(fake().writes, expected);

    struct Case {
        uint32_t writeLength;
        uint32_t writeError;
        const char* logged;
        size_t writes; // of the two that setAllBacklightsOff makes
    } cases[] = {
        {0, 0, "TessarayPIController: Error - Device does not support write.", 0},
        {3, 0, "TessarayPIController: Error - data length too large for device!", 0},
        {36, 403, "TessarayPIController: Error 403: Write failed", 1},
        {4, 0, nullptr, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writeLength);
        // The length changes after init, so the controller has to look it up at the time of the
        // write.
        fake().keypads[0].writeLength = c.writeLength;
        fake().writes.clear();
        fake().writeErrors.clear();
        if (c.writeError)
            fake().writeErrors[0] = c.writeError;
        LogCapture log;
        EXPECT_EQ(controller.setAllBacklightsOff(), c.logged ? TSY_E_FAIL : TSY_OK);
        const std::string text = log.text();
        if (c.logged) {
            EXPECT_NE(text.find(c.logged), std::string::npos) << text;
        }
        EXPECT_EQ(fake().writes.size(), c.writes);
    }
    // At a write length of 4 the command goes out with no padding at all.
    EXPECT_EQ(fake().writes.back().second, (Bytes{0x00, 0xB6, 1, 0}));
}

TEST_F(PIController, PostsTheJogShuttleAndEveryKeyChangeToTheWindow)
{
    fake().keypads = {keypad(1062, 11)};
    TessarayPIController controller(library());
    ASSERT_EQ(controller.init(), TSY_OK);
    KeypadWindow window;
    controller.setWindow(&window);
    using Seen = KeypadWindow::Seen;
    // A key number is row * 4 + column, where the column picks the byte and the row the bit: 0x04
    // in column 2 is key 2 * 4 + 2 = 10, and 0x02 in column 3 is key 7. The steps build on each
    // other, because a report is compared with the one before it: key 10, held through the third
    // step, is not posted again. Changes come column by column, and by row within a column.
    struct Step {
        Bytes report;
        std::vector<Seen> seen;
    } steps[] = {
        {report({0, 0, 0x01, 0}), {{WM_PI_KEY_DOWN, 2, 11}}},
        {report({0, 0, 0x04, 0}), {{WM_PI_KEY_UP, 2, 11}, {WM_PI_KEY_DOWN, 10, 11}}},
        {report({0x07, 0, 0x04, 0x02}),
         {{WM_PI_KEY_DOWN, 0, 11}, {WM_PI_KEY_DOWN, 4, 11}, {WM_PI_KEY_DOWN, 8, 11}, {WM_PI_KEY_DOWN, 7, 11}}},
        {report({0x07, 0, 0x04, 0x02}, 0xFF, 3), {{WM_PI_JOG, 0xFF, 11}, {WM_PI_SHUTTLE, 3, 11}}},
        // The same shuttle again is no news; the jog is news in every report that moves it.
        {report({0x07, 0, 0x04, 0x02}, 1, 3), {{WM_PI_JOG, 1, 11}}},
        // Bits above row 2 are not keys.
        {report({0x0F, 0xF8, 0x04, 0x02}, 0, 0), {{WM_PI_SHUTTLE, 0, 11}}},
        {report({0, 0, 0, 0}), {{WM_PI_KEY_UP, 0, 11}, {WM_PI_KEY_UP, 4, 11}, {WM_PI_KEY_UP, 8, 11},
                                {WM_PI_KEY_UP, 10, 11}, {WM_PI_KEY_UP, 7, 11}}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        fake().replay(11, steps[i].report);
        EXPECT_EQ(window.take(), steps[i].seen) << "step " << i;
    }
    controller.setWindow(nullptr);

    // A keypad whose reports are too short to hold its keys posts nothing and breaks nothing.
    controller.shutdown();
    // Eight bytes end just before the shuttle at index 8. The keys and the jog would still fit,
    // yet nothing of the report is posted.
    fake().keypads[0].readLength = 8;
    ASSERT_EQ(controller.init(), TSY_OK);
    controller.setWindow(&window);
    fake().replay(11, report({0x07, 0, 0, 0}, 1, 1));
    EXPECT_TRUE(window.take().empty());
    // The window is declared after the controller and so destroyed before it; the controller must
    // not keep its address.
    controller.setWindow(nullptr);
}

TEST_F(PIController, ListenersHearTheKeypadsTheyAskFor)
{
    fake().keypads = {keypad(1062, 11), keypad(1064, 15)};
    TessarayPIController controller(library());
    ASSERT_EQ(controller.init(), TSY_OK);
    struct Heard {
        std::vector<std::pair<uint32_t, uint8_t>> reports; // handle, byte 3
    } every, second, removed;
    // The lambda captures nothing and finds its record through the context pointer, so one
    // function serves all three records, and function and context together tell which registration
    // to remove.
    const ControllerListener listen = [](const uint8_t* bytes, size_t length, uint32_t handle, void* context) {
        ASSERT_GE(length, 4u);
        static_cast<Heard*>(context)->reports.emplace_back(handle, bytes[3]);
    };
    controller.addListener(listen, &every, kEveryControllerDevice);
    controller.addListener(listen, &second, 15);
    controller.addListener(listen, &removed, kEveryControllerDevice);
    controller.addListener(listen, &removed, kEveryControllerDevice);
    // One call takes away one registration: the pair added twice still hears each report once.
    controller.removeListener(listen, &removed);
    fake().replay(11, report({1, 0, 0, 0}));
    fake().replay(15, report({2, 0, 0, 0}));
    // No opened keypad has handle 99, so even the listeners for all keypads hear nothing.
    fake().replay(99, report({3, 0, 0, 0}));
    using Reports = std::vector<std::pair<uint32_t, uint8_t>>;
    EXPECT_EQ(every.reports, (Reports{{11, 1}, {15, 2}}));
    EXPECT_EQ(second.reports, (Reports{{15, 2}}));
    EXPECT_EQ(removed.reports, (Reports{{11, 1}, {15, 2}})); // the one left

    // An unplugged keypad is dropped; the other goes on.
    fake().replay(11, {}, 307);
    EXPECT_EQ(fake().cleanedUp, std::vector<uint32_t>{11});
    ASSERT_EQ(controller.getDeviceCount(), 1u);
    // Keypad 15 has moved from index 1 to index 0. An index does not stay with its keypad when an
    // earlier one is dropped, but the handle does.
    EXPECT_EQ(controller.getDeviceHandle(0), 15u);
    fake().replay(15, report({4, 0, 0, 0}));
    EXPECT_EQ(every.reports.back(), std::make_pair(15u, uint8_t(4)));

    // Shutting down forgets the listeners.
    controller.shutdown();
    fake().keypads = {keypad(1062, 11)};
    ASSERT_EQ(controller.init(), TSY_OK);
    fake().replay(11, report({5, 0, 0, 0}));
    // The three are keypad 11's first report and keypad 15's two; the report after the new init
    // adds none.
    EXPECT_EQ(every.reports.size(), 3u);
}

// The controller over the stand-in keypad library, whose scripted keypad plays the reports a
// program of its own wrote from the keypad's report table.
class PIControllerOverTheLibrary : public PIController {
protected:
    // The script has to exist and both variables have to be set before a test calls init. If the
    // generator fails, the fatal assertion here keeps the test body from running.
    void SetUp() override
    {
        PIController::SetUp();
        ASSERT_EQ(runQuietly("python3 " + shellQuote(std::string(TSY_TEST_DATA_DIR) + "/keypad_reports.py") + " " +
                             shellQuote(m_script)),
                  0);
        setenv("TSY_PIE_SCRIPT", m_script.c_str(), 1);
        setenv("TSY_PIE_WRITTEN", m_written.c_str(), 1);
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so the paths are taken out again before
        // another test could see them.
        unsetenv("TSY_PIE_SCRIPT");
        unsetenv("TSY_PIE_WRITTEN");
    }
    static TessarayPIController::LibraryLoader standIn()
    {
        return [] { return loadPIEHidLibraryFrom(TSY_PIE_LIBRARY); };
    }
    // The output reports the keypad received, one line each.
    std::vector<std::string> written() const
    {
        std::vector<std::string> lines;
        std::istringstream in(readFileText(m_written));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Declared first because both paths below are built from it.
    TempFolder m_folder;
    const std::string m_script = m_folder / "keypad.txt";
    const std::string m_written = m_folder / "written.txt";
};

// A command as its line in the written file: the report ID first, padded with zeros.
std::string writtenLine(std::array<uint8_t, 4> bytes)
{
    std::string line;
    char hex[4];
    // The line holds 33 bytes, the four of the command and 29 zeros. Every byte but the first has
    // a space before it, so the buffer needs four characters: space, two digits and the closing
    // null.
    for (size_t i = 0; i < 33; ++i) {
        std::snprintf(hex, sizeof hex, i ? " %02x" : "%02x", i < 4 ? bytes[i] : 0);
        line += hex;
    }
    return line;
}

TEST_F(PIControllerOverTheLibrary, KeysJogAndShuttleArriveAndAnUnpluggedKeypadComesBack)
{
    TessarayPIController controller(standIn());
    KeypadWindow window;
    // The window is set before init because the first events can arrive while init is still
    // running.
    controller.setWindow(&window);
    LogCapture log;
    // The keypad plays its script as soon as it is opened: it may be gone again by now.
    ASSERT_EQ(controller.init(), TSY_OK);

    std::vector<KeypadWindow::Seen> seen;
    // Moves newly posted events into seen and returns the running total, which serves both as the
    // condition to wait for and as the measure of progress.
    const auto gather = [&] {
        for (const KeypadWindow::Seen& s : window.take())
            seen.push_back(s);
        return seen.size();
    };
    constexpr size_t kEvents = 8;
    ASSERT_TRUE(waitWhileProgressing([&] { return gather() >= kEvents; }, gather)) << seen.size();
    ASSERT_EQ(seen.size(), kEvents);
    // The handles are not known beforehand, so they are read from the events: the first event
    // comes from the first connection and the last from the second.
    const uint32_t first = seen.front().lParam;
    const uint32_t second = seen.back().lParam;
    EXPECT_NE(second, first); // plugged in again, it is another device
    using Seen = KeypadWindow::Seen;
    EXPECT_EQ(seen, (std::vector<Seen>{{WM_PI_KEY_DOWN, 2, first},
                                       {WM_PI_KEY_UP, 2, first},
                                       {WM_PI_KEY_DOWN, 10, first},
                                       {WM_PI_JOG, 1, first},
                                       {WM_PI_SHUTTLE, 3, first},
                                       {WM_PI_SHUTTLE, 0, first},
                                       {WM_PI_KEY_UP, 10, first},
                                       {WM_PI_KEY_DOWN, 4, second}}));
    ASSERT_EQ(controller.getDeviceCount(), 1u);
    EXPECT_EQ(controller.getDeviceHandle(0), second);

    // The lamps are set up when the keypad is opened, and again when it comes back; once the
    // controller has shut down, whatever the search had begun is through. The keypad plays its
    // script from the moment it is opened, so it may be gone before the first set is through:
    // those of the first set that reached it come first, then the whole set again.
    controller.shutdown();
    const std::vector<std::string> lamps = {writtenLine({0x00, 0xBB, 255, 255}), writtenLine({0x00, 0xB3, 6, 1}),
                                            writtenLine({0x00, 0xB3, 7, 0}), writtenLine({0x00, 0xB6, 0, 0}),
                                            writtenLine({0x00, 0xB6, 1, 0})};
    const std::vector<std::string> all = written();
    // The last set must be whole, giving at least 5 lines, and the first may have got anywhere
    // from none to all of its commands through, giving at most 10.
    ASSERT_GE(all.size(), lamps.size());
    ASSERT_LE(all.size(), 2 * lamps.size());
    const auto secondSet = all.end() - long(lamps.size());
    EXPECT_TRUE(std::equal(lamps.begin(), lamps.end(), secondSet)) << all.size() << " lines";
    EXPECT_TRUE(std::equal(all.begin(), secondSet, lamps.begin())) << all.size() << " lines";
    const std::string text = log.text();
    EXPECT_NE(text.find("keypad " + std::to_string(first) + " unplugged; looking for it again."), std::string::npos)
        << text;
    EXPECT_NE(text.find("keypad " + std::to_string(second) + " is back."), std::string::npos) << text;
}

TEST_F(PIControllerOverTheLibrary, AnUnreadableScriptIsAFailedScan)
{
    // Replaces the script that SetUp generated. "0g" is not a hexadecimal byte, and the library
    // reports that as an enumeration error, so init fails as it does when the fake cannot scan.
    std::ofstream(m_script) << "00 00 00 01\n00 0g\n";
    TessarayPIController controller(standIn());
    LogCapture log;
    EXPECT_EQ(controller.init(), TSY_E_FAIL);
    EXPECT_EQ(controller.getDeviceCount(), 0u);
    const std::string text = log.text();
    EXPECT_NE(text.find("TessarayPIController: Error 103: Other enumeration error"), std::string::npos) << text;
    EXPECT_NE(text.find("TessarayPIController: Error scanning for devices."), std::string::npos) << text;
}

} // namespace
