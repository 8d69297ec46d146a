// The timecode fields' proxy: a frame count at a base shown as fields and text (frames halved
// at 50 and 60, drop frame only at 30 and 60), set from texts, and in/out/duration sums.

#include "qtui/ui/models/DurationTimecodeProxy.h"

#include "GuiTestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Shown {
    uint base;
    bool drop;
    uint duration;
    const char* full;
    const char* frame;
};

class DurationTimecodeShownTest : public ::testing::TestWithParam<Shown> {};

TEST_P(DurationTimecodeShownTest, ACountReadsAsTheFieldsOfItsTimecode)
{
    const Shown& c = GetParam();
    // The base is set before the drop flag because the flag does not hold at bases such as 25.
    DurationTimecodeProxy proxy;
    proxy.setTimebase(c.base);
    proxy.setDrop(c.drop);
    proxy.setDuration(c.duration);
    EXPECT_EQ(proxy.full().toStdString(), c.full);
    EXPECT_EQ(proxy.frame().toStdString(), c.frame);
    // Just the first eight characters are compared, because the separator before the frames is ";"
    // in drop frame.
    EXPECT_EQ(proxy.hour() + ":" + proxy.minute() + ":" + proxy.second(), QString(c.full).left(8));
    // Hours wrap at 24.
    EXPECT_EQ(proxy.duration(), c.duration % (c.base * 86400));
    // The limit follows the base even where the shown frames are halved: 49 at base 50.
    EXPECT_EQ(proxy.maxFrames(), int(c.base) - 1);
}

// Drop frame skips the numbers 00 and 01 at each minute not divisible by ten, so count 1800 reads
// ;02, and ten minutes are 18000 - 9 * 2 = 17982 frames. At 50, count 75 is one second and 25
// frames, shown as 25 / 2 = 12. The last row is a full day at 24 and wraps to zero.
INSTANTIATE_TEST_SUITE_P(Counts, DurationTimecodeShownTest,
                         ::testing::Values(Shown{30, false, 0, "00:00:00:00", "00"},
                                           Shown{25, false, 25, "00:00:01:00", "00"},
                                           Shown{25, false, 25 * 3661 + 7, "01:01:01:07", "07"},
                                           Shown{30, true, 1800, "00:01:00;02", "02"},
                                           Shown{30, true, 17982, "00:10:00;00", "00"},
                                           Shown{60, true, 3600, "00:01:00;02", "02"},
                                           Shown{50, false, 75, "00:00:01:12", "12"},
                                           Shown{24, false, 24 * 86400, "00:00:00:00", "00"}));

TEST(DurationTimecodeProxy, ANewProxyIsZeroAtThirty)
{
    DurationTimecodeProxy proxy;
    EXPECT_EQ(proxy.duration(), 0u);
    EXPECT_EQ(proxy.timebase(), 30u);
    EXPECT_FALSE(proxy.drop());
    EXPECT_EQ(proxy.maxFrames(), 29);
    EXPECT_EQ(proxy.full(), "00:00:00:00");
}

TEST(DurationTimecodeProxy, ANewBaseKeepsTheCountAndSignalsOnlyTimebaseChanged)
{
    DurationTimecodeProxy proxy;
    proxy.setTimebase(25);
    proxy.setDuration(25);
    EXPECT_EQ(proxy.second(), "01");
    // The spies are created after the setup calls, so those signals are not counted.
    QSignalSpy changed(&proxy, &DurationTimecodeProxy::changed);
    QSignalSpy timebase(&proxy, &DurationTimecodeProxy::timebaseChanged);
    proxy.setTimebase(50);
    EXPECT_EQ(proxy.duration(), 25u);
    // The same 25 frames are now half a second, and frame 25 is halved to 12. The text differs,
    // yet changed() stays silent, so a listener learns of it through timebaseChanged().
    EXPECT_EQ(proxy.full(), "00:00:00:12");
    EXPECT_EQ(proxy.frame(), "12");
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(timebase.count(), 1);
    proxy.setTimebase(50);
    EXPECT_EQ(timebase.count(), 1);
}

TEST(DurationTimecodeProxy, DropFrameHoldsOnlyAtThirtyAndSixty)
{
    DurationTimecodeProxy proxy;
    proxy.setTimebase(25);
    QSignalSpy changed(&proxy, &DurationTimecodeProxy::changed);
    proxy.setDrop(true);
    EXPECT_FALSE(proxy.drop());
    // The request is announced once even though the flag still reads false at 25.
    EXPECT_EQ(changed.count(), 1);

    // At 30 the count stays and the value is drop-frame; leaving for 25 drops the flag.
    proxy.setTimebase(30);
    proxy.setDuration(1800);
    proxy.setDrop(true);
    EXPECT_EQ(proxy.duration(), 1800u);
    EXPECT_EQ(proxy.full(), "00:01:00;02");
    proxy.setTimebase(25);
    EXPECT_FALSE(proxy.drop());
    EXPECT_EQ(proxy.duration(), 1800u);
    // 1800 / 25 = 72 seconds, so the unchanged count now reads as 1:12.
    EXPECT_EQ(proxy.full(), "00:01:12:00");

    // The same count again changes nothing.
    const int before = changed.count();
    proxy.setDuration(1800);
    proxy.setDrop(false);
    EXPECT_EQ(changed.count(), before);
}

TEST(DurationTimecodeProxy, TextsSetTheValue)
{
    struct Case {
        uint base;
        const char* text;
        uint duration;
        const char* full;
        bool drop;
    };
    // At 50 the text's frame 12 stands for 24, giving 50 + 24 = 74. At 30 the text 00:01:00;00
    // names a skipped number, so it becomes count 1800 and reads back as ;02, while at 25 the
    // semicolon has no effect. Texts that are not eleven characters long give zero.
    for (const Case& c : {Case{30, "00:00:10:05", 305, "00:00:10:05", false},
                          // At 50 and 60 the texts carry halved frame numbers.
                          Case{50, "00:00:01:12", 74, "00:00:01:12", false},
                          Case{30, "00:01:00;00", 1800, "00:01:00;02", true},
                          Case{25, "00:01:00;00", 1500, "00:01:00:00", false},
                          // A frame number past the base carries into the seconds.
                          Case{25, "00:00:00:30", 30, "00:00:01:05", false},
                          // Digits end at the first other character.
                          Case{25, "00:0x:1y:0z", 25, "00:00:01:00", false},
                          Case{30, "1:00:00:00", 0, "00:00:00:00", false},
                          Case{30, "", 0, "00:00:00:00", false},
                          Case{30, "00:00:00:00:00", 0, "00:00:00:00", false}}) {
        SCOPED_TRACE(c.text);
        DurationTimecodeProxy proxy;
        proxy.setTimebase(c.base);
        // 99 matches none of the expected counts, so a text that yields zero still has to produce
        // a change.
        proxy.setDuration(99);
        QSignalSpy changed(&proxy, &DurationTimecodeProxy::changed);
        proxy.updateFromString(c.text);
        EXPECT_EQ(proxy.duration(), c.duration);
        EXPECT_EQ(proxy.full().toStdString(), c.full);
        EXPECT_EQ(proxy.drop(), c.drop);
        // One signal per text, also when both the count and the drop flag change.
        EXPECT_EQ(changed.count(), 1);
    }
}

TEST(DurationTimecodeProxy, InOutAndDurationSumsWrapAtMidnightAndLeaveTheValueAlone)
{
    DurationTimecodeProxy proxy;
    // An arbitrary value that the sums below must not disturb; it is checked again after them.
    proxy.setDuration(7);
    QSignalSpy changed(&proxy, &DurationTimecodeProxy::changed);
    EXPECT_EQ(proxy.calculateOut("23:59:59:29", "00:00:00:01"), "00:00:00:00");
    EXPECT_EQ(proxy.calculateIn("00:00:00:00", "00:00:00:01"), "23:59:59:29");
    EXPECT_EQ(proxy.calculateOut("10:00:00:00", "00:01:00:00"), "10:01:00:00");
    EXPECT_EQ(proxy.calculateIn("10:00:00:00", "00:00:00:00"), "10:00:00:00");
    // Each text keeps its own drop flag.
    EXPECT_EQ(proxy.calculateOut("00:00:59;29", "00:00:00:01"), "00:01:00;02");
    // Zero minus one frame steps back into the previous day, and the result keeps the ";" of the
    // in text.
    EXPECT_EQ(proxy.calculateIn("00:00:00;00", "00:00:00:01"), "23:59:59;29");
    // An out point before the in point gives 0 and does not wrap past midnight, unlike the sums
    // above.
    EXPECT_EQ(proxy.calculateDuration("00:00:10:00", "00:00:05:00"), 0u);
    EXPECT_EQ(proxy.calculateDuration("00:00:05:00", "00:00:10:00"), 150u);
    EXPECT_EQ(proxy.calculateDuration("00:00:05:00", "00:00:05:00"), 0u);
    // An unreadable text counts as zero, so the result is the one second of the other text: 30
    // frames.
    EXPECT_EQ(proxy.calculateDuration("bad", "00:00:01:00"), 30u);
    EXPECT_EQ(proxy.duration(), 7u);
    EXPECT_EQ(changed.count(), 0);

    // Texts are not halved: at 50 one second is 50 frames.
    proxy.setTimebase(50);
    EXPECT_EQ(proxy.calculateDuration("00:00:00:00", "00:00:01:00"), 50u);
    // 49 + 1 = 50 frames, a full second. updateFromString() would instead have read the 49 as a
    // halved number.
    EXPECT_EQ(proxy.calculateOut("00:00:00:49", "00:00:00:01"), "00:00:01:00");
}

TEST(DurationTimecodeProxy, APageBindsTheBaseAndCountAndReadsTheText)
{
    // The application has to exist before the QML engine, and the catcher before the page loads,
    // or early warnings would be missed.
    guiApp();
    WarningCatcher warnings;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import Tessaray 1.0\n"
                      "DurationTimecodeProxy { timebase: 25; duration: 50; property string shown: full }\n",
                      QUrl("qrc:/duration.qml"));
    // create() hands the object to the caller. It is declared after the engine and is therefore
    // destroyed before it.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    // 50 frames at 25 are two seconds. At the default base of 30 they would read 00:00:01:20, so
    // this also shows that the binding took up the new base.
    EXPECT_EQ(object->property("shown").toString(), "00:00:02:00");
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join("\n").toStdString();
}

} // namespace
